/*
 * Prints an environment record as fixed lines of labelled text. Each platform value is looked up
 * by its four-character selector in FileEntete::kSelecteurs, then shown as a scaled number, as
 * hexadecimal or as four characters. The two FileEnteteWriteTexte forms only choose the record and
 * the file; EcrireEnvironnement does the formatting and leaves the stream open for its caller.
 */
#include "database/EnvironnementTexte.h"

#include "database/BaseDD.h"
#include "database/FileEntete.h"
#include "foundation/BDate.h"
#include "platform/Folders.h"

namespace {

// Packs the first character into the highest byte, so "ram " gives 0x72616D20. The array reference
// accepts only literals of exactly four characters, blanks included, and the uint8_t casts keep a
// negative char from spreading its sign bits.
constexpr uint32_t Code(const char (&s)[5]) {
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
           uint32_t(uint8_t(s[3]));
}

// The value the record holds for selector `code`, at its `rang`-th place
// (0 for the first) when the selector appears more than once.
uint32_t Valeur(const FileEntete& e, uint32_t code, int rang = 0) {
    for (uint32_t i = 0; i < FileEntete::kNbPlateforme; ++i) {
        if (FileEntete::kSelecteurs[i] != code) continue;
        // The count drops on each match. "Appl" stands at indexes 13 and 15: with rang 1, index 13
        // lowers it to 0 and index 15 is answered.
        if (rang-- == 0) return e.GetValeur(i);
    }
    // An unknown selector reads the same as a stored zero.
    return 0;
}

// A four-character value in reading order; a zero byte shows as a blank so
// that the line keeps its width.
void QuatreCar(uint32_t v, char out[5]) {
    for (int i = 0; i < 4; ++i) {
        // The shift runs 24, 16, 8, 0, the reverse of the packing in Code.
        const char c = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
        out[i] = c == '\0' ? ' ' : c;
    }
    out[4] = '\0';
}

}  // namespace

void EcrireEnvironnement(const FileEntete& e, std::FILE* out) {
    char c4[5];
    std::fprintf(out, "//Session : %s\n\n", DateAndTimeStr());
    std::fprintf(out, "Date version    : %s\n", e.GetDate());
    QuatreCar(e.GetPlateforme(), c4);
    std::fprintf(out, "KiV Version     : %4s\n", c4);
    // FileEntete::Read replaces this number with that of the document it reads, so it is not
    // always kVersion.
    std::fprintf(out, "KiV Numero      : %ld\n\n", static_cast<long>(e.GetVersion()));
    // Whole division drops the remainder: 1572864 bytes print as 1 M.
    std::fprintf(out, "RAM Total       : %ld M\n", static_cast<long>(Valeur(e, Code("lram")) / 1048576));
    std::fprintf(out, "RAM physique    : %ld M\n", static_cast<long>(Valeur(e, Code("ram ")) / 1048576));
    std::fprintf(out, "ROM             : %ld K\n", static_cast<long>(Valeur(e, Code("rom ")) / 1024));
    std::fprintf(out, "Rom version     : 0x%8lX\n\n", static_cast<unsigned long>(Valeur(e, Code("romv"))));
    std::fprintf(out, "Horloge         : %ld MHz\n", static_cast<long>(Valeur(e, Code("pclk")) / 1000000));
    const struct {
        const char* format;
        uint32_t code;
    } hex1[] = {
        {"Type machine    : 0x%8lX\n", Code("mach")}, {"Syst version    : 0x%8lX\n", Code("sysv")},
        {"Syst update     : 0x%8lX\n", Code("sysu")}, {"SysArchitecture : 0x%8lX\n", Code("sysa")},
        {"CPU type        : 0x%8lX\n", Code("cput")}, {"CPU familly     : 0x%8lX\n\n", Code("cpuf")},
    };
    // The width 8 pads with blanks, not zeros. The blank line that ends the block comes from the
    // last format of the table, so an entry added after it must take over the second newline.
    for (const auto& l : hex1) std::fprintf(out, l.format, static_cast<unsigned long>(Valeur(e, l.code)));
    QuatreCar(Valeur(e, Code("hrad")), c4);
    std::fprintf(out, "Vendeur Hard    : %4s\n", c4);
    QuatreCar(Valeur(e, Code("Appl"), 0), c4);
    std::fprintf(out, "Vendeur Hard    : %4s\n", c4);
    QuatreCar(Valeur(e, Code("srad")), c4);
    std::fprintf(out, "Vendeur Soft    : %4s\n", c4);
    // Place 1 is the second "Appl", the one that follows "srad" in the selector table.
    QuatreCar(Valeur(e, Code("Appl"), 1), c4);
    std::fprintf(out, "Vendeur Soft    : %4s\n", c4);
    QuatreCar(Valeur(e, Code("Lcns")), c4);
    std::fprintf(out, "Vendeur Soft    : %4s\n\n", c4);
    const struct {
        const char* format;
        uint32_t code;
    } hex2[] = {
        {"HardwareAttr    : 0x%8lX\n", Code("hdwr")}, {"FSMVersion      : 0x%8lX\n", Code("fsm ")},
        {"AddressingMo    : 0x%8lX\n", Code("addr")}, {"AliasMgrAttr    : 0x%8lX\n", Code("alis")},
        {"OSAttr          : 0x%8lX\n", Code("os  ")}, {"GraphicsVersi   : 0x%8lX\n", Code("grfx")},
        {"QuickdrawVers   : 0x%8lX\n", Code("qd  ")}, {"QD3DVersion     : 0x%8lx\n", Code("q3v ")},
        {"Font            : 0x%8lx\n", Code("font")},
    };
    for (const auto& l : hex2) std::fprintf(out, l.format, static_cast<unsigned long>(Valeur(e, l.code)));
}

int16_t FileEnteteWriteTexte(const FileEntete& entete, const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return -1;
    EcrireEnvironnement(entete, f);
    // Closing flushes what is still buffered, so a failure at that point also answers -1.
    return std::fclose(f) == 0 ? 0 : -1;
}

void FileEnteteWriteTexte() {
    FileEnteteWriteTexte(gFileEntete, kiv::platform::DiagnosticFile("KIV_ENV.txt"));
}
