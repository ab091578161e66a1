// The program itself on an X display under a window manager (Xvfb and
// openbox), driven with xdotool and read back with xwininfo and xprop: after
// alerts and dialogs the windows take clicks, the document window fits
// the screen's available area, the palettes float above their document's
// window and show for the active document only, and a second document
// cascades from the first under a title of its own; the palettes of a saved
// document open again where they were. Skipped only where no display server
// can be started.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

bool Existe(const std::string& programme) {
    return std::system(("command -v " + programme + " >/dev/null 2>&1").c_str()) == 0;
}

// A program started with `env` added to the environment, ended (and
// waited for) with the object.
class Processus {
public:
    Processus(const std::vector<std::string>& argv, const std::vector<std::string>& env, int garderFd = -1) {
        fPid = fork();
        if (fPid == 0) {
            for (const std::string& e : env)
                putenv(const_cast<char*>(e.c_str()));
            const int nul = open("/dev/null", O_RDWR);
            dup2(nul, 0);
            dup2(nul, 1);
            dup2(nul, 2);
            for (int fd = 3; fd < 256; ++fd)
                if (fd != garderFd)
                    close(fd);
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }
    ~Processus() {
        if (fPid <= 0)
            return;
        kill(fPid, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (waitpid(fPid, nullptr, WNOHANG) == fPid)
                return;
            std::this_thread::sleep_for(100ms);
        }
        kill(fPid, SIGKILL);
        waitpid(fPid, nullptr, 0);
    }
    Processus(const Processus&) = delete;
    Processus& operator=(const Processus&) = delete;
    bool Vivant() const { return fPid > 0 && waitpid(fPid, nullptr, WNOHANG) == 0; }

private:
    pid_t fPid = -1;
};

// Waits until `ok` holds, at most `delai`.
bool Attendre(const std::function<bool()>& ok, std::chrono::milliseconds delai = 20s) {
    const auto fin = std::chrono::steady_clock::now() + delai;
    while (std::chrono::steady_clock::now() < fin) {
        if (ok())
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return ok();
}

struct Cadre {
    long x = 0, y = 0, w = 0, h = 0;  // outer frame, on the root window
    bool visible = false;
};

class SousGestionnaire : public testing::Test {
protected:
    void SetUp() override {
        if (!Existe("Xvfb"))
            GTEST_SKIP() << "no display server (Xvfb) to start";
        for (const char* outil : {"openbox", "xdotool", "xwininfo", "xprop"})
            ASSERT_TRUE(Existe(outil)) << outil << " is missing (tools/install-deps installs it)";
        // Xvfb picks a free display and writes its number on the pipe.
        int tube[2];
        ASSERT_EQ(pipe(tube), 0);
        fXvfb = std::make_unique<Processus>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(tube[1]), "-screen", "0", "1280x1024x24",
                                     "-nolisten", "tcp"},
            std::vector<std::string>{}, tube[1]);
        close(tube[1]);
        std::string numero;
        pollfd p{tube[0], POLLIN, 0};
        while (numero.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
            char c[16];
            const ssize_t n = read(tube[0], c, sizeof c);
            if (n <= 0)
                break;
            numero.append(c, static_cast<size_t>(n));
        }
        close(tube[0]);
        if (numero.empty() || numero.find('\n') == std::string::npos)
            GTEST_SKIP() << "Xvfb could not start a display";
        fDisplay = ":" + numero.substr(0, numero.find('\n'));
        fWm = std::make_unique<Processus>(std::vector<std::string>{"openbox"},
                                          std::vector<std::string>{"DISPLAY=" + fDisplay});
        ASSERT_TRUE(Attendre([this] {
            return Sortie("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
        })) << "openbox did not start";
    }
    void TearDown() override {
        fKiv.reset();
        fWm.reset();
        fXvfb.reset();
    }

    // The program, with its own preference and state folders.
    void Lancer(const std::vector<std::string>& arguments) {
        const char* etat = std::getenv("XDG_STATE_HOME");
        const std::filesystem::path racine =
            std::filesystem::path(etat != nullptr ? etat : std::filesystem::temp_directory_path().c_str()) /
            "desktop";
        std::filesystem::create_directories(racine / "config");
        std::filesystem::create_directories(racine / "state");
        std::vector<std::string> argv{KIV_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        fKiv = std::make_unique<Processus>(
            argv, std::vector<std::string>{"DISPLAY=" + fDisplay, "QT_QPA_PLATFORM=xcb",
                                           "XDG_CONFIG_HOME=" + (racine / "config").string(),
                                           "XDG_STATE_HOME=" + (racine / "state").string(),
                                           "ASAN_OPTIONS=detect_leaks=0"});
    }

    std::string Sortie(const std::string& commande) const {
        std::string out;
        // Every X tool is bounded in time: a window that never activates
        // (windowactivate --sync) must fail the test, not hang it.
        FILE* f = popen(("DISPLAY=" + fDisplay + " timeout 20 " + commande + " 2>/dev/null").c_str(), "r");
        if (f == nullptr)
            return out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        pclose(f);
        return out;
    }
    void Faire(const std::string& commande) const { Sortie(commande); }

    // The shown windows whose title is exactly `titre`.
    std::vector<unsigned long> Fenetres(const std::string& titre) const {
        std::istringstream in(Sortie("xdotool search --onlyvisible --name '^" + titre + "$'"));
        std::vector<unsigned long> ids;
        for (unsigned long id; in >> id;)
            ids.push_back(id);
        return ids;
    }
    unsigned long Fenetre(const std::string& titre) const {
        const auto ids = Fenetres(titre);
        return ids.size() == 1 ? ids[0] : 0;
    }
    size_t NombreVisibles() const {
        std::istringstream in(Sortie("xdotool search --onlyvisible --class kiv"));
        size_t n = 0;
        for (unsigned long id; in >> id;)
            ++n;
        return n;
    }
    static long Champ(const std::string& texte, const std::string& nom) {
        const size_t i = texte.find(nom);
        return i == std::string::npos ? 0 : std::atol(texte.c_str() + i + nom.size());
    }
    static std::vector<long> Nombres(const std::string& texte) {
        std::vector<long> out;
        std::string t = texte.substr(std::min(texte.size(), texte.find('=') + 1));
        std::replace(t.begin(), t.end(), ',', ' ');
        std::istringstream in(t);
        for (std::string mot; in >> mot;)
            out.push_back(std::strtol(mot.c_str(), nullptr, 0));
        return out;
    }
    Cadre CadreDe(unsigned long id) const {
        // No window: xwininfo without a window waits for a click.
        if (id == 0)
            return Cadre{};
        const std::string info = Sortie("xwininfo -id " + std::to_string(id));
        const std::vector<long> bords = Nombres(Sortie("xprop -id " + std::to_string(id) + " _NET_FRAME_EXTENTS"));
        Cadre c;
        c.x = Champ(info, "Absolute upper-left X:");
        c.y = Champ(info, "Absolute upper-left Y:");
        c.w = Champ(info, "Width:");
        c.h = Champ(info, "Height:");
        c.visible = info.find("IsViewable") != std::string::npos;
        if (bords.size() == 4) {
            c.x -= bords[0];
            c.y -= bords[2];
            c.w += bords[0] + bords[1];
            c.h += bords[2] + bords[3];
        }
        return c;
    }
    bool DansLEcran(unsigned long id) const {
        if (id == 0)
            return false;
        const std::vector<long> zone = Nombres(Sortie("xprop -root _NET_WORKAREA"));
        if (zone.size() < 4)
            return false;
        const Cadre c = CadreDe(id);
        return c.x >= zone[0] && c.y >= zone[1] && c.x + c.w <= zone[0] + zone[2] && c.y + c.h <= zone[1] + zone[3];
    }
    // Position of each window in the stacking order, bottom first.
    std::map<unsigned long, size_t> Empilement() const {
        const std::vector<long> ids = Nombres(Sortie("xprop -root _NET_CLIENT_LIST_STACKING"));
        std::map<unsigned long, size_t> rang;
        for (size_t i = 0; i < ids.size(); ++i)
            rang[static_cast<unsigned long>(ids[i])] = i;
        return rang;
    }
    // A click on the menu bar of window `id` opens a menu (a window more).
    // On a loaded machine a click sent while the window manager still
    // places a new window may land beside it, so the click is tried again;
    // a window that ignores the mouse fails every try.
    bool MenuSOuvre(unsigned long id) const {
        const size_t avant = NombreVisibles();
        for (int essai = 0; essai < 3; ++essai) {
            Faire("xdotool mousemove --window " + std::to_string(id) + " 20 10 click 1");
            const bool ouvert = Attendre([&] { return NombreVisibles() > avant; }, 10s);
            Faire("xdotool key Escape");
            Attendre([&] { return NombreVisibles() == avant; }, 10s);
            if (ouvert)
                return true;
        }
        return false;
    }

    std::string fDisplay;
    std::unique_ptr<Processus> fXvfb, fWm, fKiv;
};

TEST_F(SousGestionnaire, WindowsPalettesAndDialogsOfTwoDocuments) {
    // A file that cannot be opened: its alerts come first, then a new drawing.
    Lancer({"/nonexistent/missing.kiv"});
    int alertes = 0;
    unsigned long un = 0;
    ASSERT_TRUE(Attendre([&] {
        if ((un = Fenetre("Untitled")) != 0)
            return true;
        if (!Fenetres("KiV").empty() && alertes < 4) {
            ++alertes;
            Faire("xdotool key Return");
            std::this_thread::sleep_for(300ms);
        }
        return false;
    }, 40s)) << "no document window";
    EXPECT_GE(alertes, 1) << "the file that cannot be opened is told";
    ASSERT_TRUE(Attendre([&] { return Fenetre("Tools") != 0 && Fenetre("Coordinates") != 0; }))
        << "the palettes of the new drawing";

    // After the alerts the window takes clicks: its menu opens.
    EXPECT_TRUE(MenuSOuvre(un)) << "the document window ignores the mouse after an alert";
    // Its window fits the available area, its frame included.
    EXPECT_TRUE(Attendre([&] { return DansLEcran(un); }, 15s)) << "the document window leaves the screen";
    // The palettes float above it.
    auto rang = Empilement();
    for (const char* palette : {"Tools", "Coordinates"})
        EXPECT_GT(rang[Fenetre(palette)], rang[un]) << palette << " lies behind the document window";
    const Cadre premier = CadreDe(un);

    // The named-drawing dialog (the last item of the View menu), cancelled
    // with Escape, then confirmed with Return: the window takes clicks after
    // each.
    for (const char* touche : {"Escape", "Return"}) {
        Faire("xdotool windowactivate --sync " + std::to_string(un) + " key alt+v");
        std::this_thread::sleep_for(300ms);
        Faire("xdotool key Up Return");
        ASSERT_TRUE(Attendre([&] { return Fenetre("Named Drawing") != 0; }, 10s)) << "no named-drawing dialog";
        Faire("xdotool key " + std::string(touche));
        ASSERT_TRUE(Attendre([&] { return Fenetre("Named Drawing") == 0; }, 10s)) << touche;
        EXPECT_TRUE(MenuSOuvre(un)) << "the document window ignores the mouse after the dialog, " << touche;
    }

    // A second document: a title of its own, a step down and right, the
    // palettes of the active document only, above its window.
    Faire("xdotool windowactivate --sync " + std::to_string(un) + " key ctrl+n");
    unsigned long deux = 0;
    ASSERT_TRUE(Attendre([&] { return (deux = Fenetre("Untitled 2")) != 0; }))
        << "no second document under its own title";
    ASSERT_TRUE(Attendre([&] { return Fenetres("Tools").size() == 1 && Fenetres("Coordinates").size() == 1; }, 15s))
        << "the first document's palettes still show";
    EXPECT_TRUE(Attendre([&] { return DansLEcran(deux); }, 15s));
    const Cadre second = CadreDe(deux);
    EXPECT_GT(second.x, premier.x);
    EXPECT_GT(second.y, premier.y);
    rang = Empilement();
    for (const char* palette : {"Tools", "Coordinates"})
        EXPECT_GT(rang[Fenetre(palette)], rang[deux]) << palette;
    EXPECT_TRUE(MenuSOuvre(deux));

    // Back to the first: its palettes come back, the second's go.
    const unsigned long outils2 = Fenetre("Tools");
    Faire("xdotool windowactivate --sync " + std::to_string(un));
    EXPECT_TRUE(Attendre([&] { return Fenetres("Tools").size() == 1 && Fenetre("Tools") != outils2; }, 15s));
    EXPECT_TRUE(fKiv->Vivant());
}

// The palettes of a saved document open again where they were when it was
// saved, not a title bar lower each time.
TEST_F(SousGestionnaire, PalettesReopenWhereTheSavedDocumentLeftThem) {
    const std::filesystem::path dossier =
        std::filesystem::temp_directory_path() / ("kiv-wm-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier);
    const std::filesystem::path fichier = dossier / "palettes.kiv";
    std::filesystem::remove(fichier);
    const char* palettes[] = {"Tools", "Coordinates", "Work plane"};
    auto toutes = [&] {
        for (const char* p : palettes)
            if (Fenetre(p) == 0)
                return false;
        return true;
    };

    Lancer({});
    unsigned long doc = 0;
    ASSERT_TRUE(Attendre([&] { return (doc = Fenetre("Untitled")) != 0; }, 40s)) << "no document window";
    ASSERT_TRUE(Attendre(toutes)) << "the palettes of the new drawing";
    std::map<std::string, Cadre> avant;
    for (const char* p : palettes)
        avant[p] = CadreDe(Fenetre(p));

    Faire("xdotool windowactivate --sync " + std::to_string(doc) + " key ctrl+s");
    ASSERT_TRUE(Attendre([&] { return Fenetre("Save the document as:") != 0; })) << "no save dialog";
    Faire("xdotool key ctrl+a type --delay 10 '" + fichier.string() + "'");
    Faire("xdotool key Return");
    ASSERT_TRUE(Attendre([&] { return std::filesystem::exists(fichier); })) << "not saved";
    ASSERT_TRUE(Attendre([&] { return Fenetre("palettes.kiv") != 0; })) << "the window keeps its old title";
    Faire("xdotool windowactivate --sync " + std::to_string(Fenetre("palettes.kiv")) + " key ctrl+q");
    ASSERT_TRUE(Attendre([&] { return !fKiv->Vivant(); })) << "the program does not quit";

    Lancer({fichier.string()});
    ASSERT_TRUE(Attendre([&] { return Fenetre("palettes.kiv") != 0; }, 40s)) << "the saved document does not open";
    ASSERT_TRUE(Attendre(toutes)) << "the palettes of the saved drawing";
    for (const char* p : palettes) {
        const Cadre apres = CadreDe(Fenetre(p));
        EXPECT_EQ(apres.x, avant[p].x) << p;
        EXPECT_EQ(apres.y, avant[p].y) << p;
    }
    fKiv.reset();
    std::filesystem::remove_all(dossier);
}

}  // namespace
