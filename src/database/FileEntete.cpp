#include "database/FileEntete.h"

#include <cstring>

#include "foundation/TKivFile.h"
#include "platform/DataFork.h"

FileEntete gFileEntete;

const uint32_t FileEntete::kSelecteurs[kNbPlateforme] = {
    FourCC("mach"), FourCC("sysv"), FourCC("sysu"), FourCC("sysa"), FourCC("cput"),
    FourCC("cpuf"), FourCC("os  "), FourCC("ram "), FourCC("lram"), FourCC("rom "),
    FourCC("romv"), FourCC("pclk"), FourCC("hrad"), FourCC("Appl"), FourCC("srad"),
    FourCC("Appl"), FourCC("Lcns"), FourCC("hdwr"), FourCC("fsm "), FourCC("addr"),
    FourCC("alis"), FourCC("grfx"), FourCC("qd  "), FourCC("q3v "), FourCC("font"),
};

FileEntete::FileEntete() {
    IFileEntete();
}

void FileEntete::IFileEntete() {
    // The build date as the compiler spells it: "Mmm dd yyyy", the day with
    // a leading blank below 10.
    std::memset(date, 0, sizeof date);
    static const char kBuild[] = __DATE__;
    std::memcpy(date, kBuild, sizeof kBuild - 1 < sizeof date ? sizeof kBuild - 1 : sizeof date);
    plateforme = FourCC("Mac ");
    version = kVersion;
    // The header keeps room for the values of system selectors, which this
    // system does not ask; readers ignore the values, so they are stored as zeros and documents stay the same
    // from one machine to another.
    std::memset(valeurs, 0, sizeof valeurs);
}

int16_t FileEntete::Write(TKivFile* file) {
    if (file == nullptr)
        return -1;
    version = kVersion;
    int16_t err = file->Write(date, static_cast<int32_t>(sizeof date));
    err |= file->Write(static_cast<int32_t>(kNbMots));
    err |= file->Write(version);
    for (uint32_t v : valeurs)
        err |= file->Write(v);
    err |= file->Write(static_cast<int32_t>(0));
    err |= file->Write(static_cast<int32_t>(0));
    return err;
}

int16_t FileEntete::Read(TKivFile* file, int32_t length) {
    if (file == nullptr)
        return -1;
    // Text, count and version at least, inside the chunk and the file.
    if (length < 40 || file->CheckLength(length) != 0)
        return kiv::platform::eofErr;
    char text[32];
    int16_t err = file->Read(text, static_cast<int32_t>(sizeof text));
    int32_t count = 0;
    if (err == 0)
        err = file->Read(&count);
    if (err != 0)
        return err;
    if (count < 1)
        return -1;
    // The words the count announces must lie inside the chunk.
    if (int64_t(count) * 4 > int64_t(length) - 36)
        return kiv::platform::eofErr;
    int32_t v = 0;
    err = file->Read(&v);
    if (err != 0)
        return err;
    // The rest of the chunk (the remaining words and whatever a later
    // version adds) is skipped.
    err = file->SetDataMark(length - 40, kiv::platform::fsFromMark);
    if (err != 0)
        return err;
    version = v;
    file->SetVersionFichier(v);
    return 0;
}
