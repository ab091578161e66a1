// The scratch folder of a fuzzing process: one folder per process, in the
// system's memory folder where there is one, made on first use and removed
// with everything in it when the process ends. A process that stopped on a
// finding could not remove its own: the next one removes the folders of
// processes that are gone.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

inline const std::filesystem::path& DossierBrouillon() {
    static const struct Dossier {
        std::filesystem::path chemin;
        Dossier() {
            std::error_code ec;
            const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                                   ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path();
            chemin = base / ("kiv-fuzz-" + std::to_string(::getpid()));
            for (const auto& e : std::filesystem::directory_iterator(base, ec)) {
                const std::string nom = e.path().filename().string();
                const std::string pid = nom.rfind("kiv-fuzz-", 0) == 0 ? nom.substr(9) : std::string();
                if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos)
                    continue;
                std::error_code ignore;
                if (!std::filesystem::exists("/proc/" + pid, ignore) && e.is_directory(ignore))
                    std::filesystem::remove_all(e.path(), ignore);
            }
            std::filesystem::create_directories(chemin, ec);
        }
        ~Dossier() {
            std::error_code ec;
            std::filesystem::remove_all(chemin, ec);
        }
    } dossier;
    return dossier.chemin;
}

#include "platform/Folders.h"

// Folders of the program that all lie in the scratch folder (preferences,
// diagnostics, resources and the program's own).
class DossiersBrouillon : public kiv::platform::Folders {
public:
    std::filesystem::path PreferencesFolder() override { return DossierBrouillon(); }
    std::filesystem::path DiagnosticFolder() override { return DossierBrouillon(); }
    std::filesystem::path ResourceFolder() override { return DossierBrouillon(); }
    std::filesystem::path ApplicationFolder() override { return DossierBrouillon(); }
};
