// Drawings for the import tests: a small R12 DXF written group by group,
// and drawings written by Debian's python3-ezdxf.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/ScratchFile.h"
#include "geometry/PtVecX3.h"

// A small R12 drawing written group by group.
class Dxf {
public:
    // Writes the whole HEADER section and closes it, so the next call can be Begin. In DXF,
    // measurement 1 is metric and 0 imperial.
    explicit Dxf(int measurement = 1) {
        Pair(0, "SECTION"), Pair(2, "HEADER"), Pair(9, "$MEASUREMENT"), Pair(70, measurement),
            Pair(0, "ENDSEC");
    }
    // Numbers take the stream's default six significant digits: 1234.5678 is written as 1234.57.
    template <class T>
    Dxf& Pair(int code, const T& v) {
        out << code << "\n" << v << "\n";
        return *this;
    }
    Dxf& Begin(const char* section) { return Pair(0, "SECTION").Pair(2, section); }
    Dxf& End() { return Pair(0, "ENDSEC"); }
    Dxf& Layer(const char* name, int flags = 0, int colour = 7, const char* ltype = "CONTINUOUS") {
        return Pair(0, "LAYER").Pair(2, name).Pair(70, flags).Pair(62, colour).Pair(6, ltype);
    }
    Dxf& Ltype(const char* name) {
        // No dash elements (73) and a zero pattern length (40) make the line solid, whatever its
        // name.
        return Pair(0, "LTYPE").Pair(2, name).Pair(70, 0).Pair(3, "").Pair(72, 65).Pair(73, 0).Pair(40, 0.0);
    }
    Dxf& Style(const char* name, double size, const char* font) {
        return Pair(0, "STYLE").Pair(2, name).Pair(70, 0).Pair(40, size).Pair(41, 1.0).Pair(50, 0.0)
            .Pair(71, 0).Pair(42, 2.5).Pair(3, font).Pair(4, "");
    }
    // Colour 256 means by layer; a null ltype leaves group 6 out, which also means by layer.
    Dxf& Line(XPoint3 a, XPoint3 b, const char* layer = "0", int colour = 256,
              const char* ltype = nullptr) {
        Pair(0, "LINE").Pair(8, layer);
        if (ltype != nullptr)
            Pair(6, ltype);
        return Pair(62, colour).Pair(10, a.x).Pair(20, a.y).Pair(30, a.z).Pair(11, b.x).Pair(21, b.y)
            .Pair(31, b.z);
    }
    // One scale serves all three axes; rot is in degrees.
    Dxf& Insert(const char* block, XPoint3 p, double scale = 1, double rot = 0, const char* layer = "0",
                int colour = 256) {
        return Pair(0, "INSERT").Pair(8, layer).Pair(62, colour).Pair(2, block).Pair(10, p.x).Pair(20, p.y)
            .Pair(30, p.z).Pair(41, scale).Pair(42, scale).Pair(43, scale).Pair(50, rot);
    }
    // Entities added before EndBlock belong to the block. The base lands on the insertion point:
    // with base x 10, inserted at x 100 and scale 2, x 15 lands at 110.
    Dxf& Block(const char* name, XPoint3 base = {}) {
        return Pair(0, "BLOCK").Pair(8, "0").Pair(2, name).Pair(70, 0).Pair(10, base.x).Pair(20, base.y)
            .Pair(30, base.z).Pair(3, name);
    }
    Dxf& EndBlock() { return Pair(0, "ENDBLK").Pair(8, "0"); }
    // Adds the end mark to a copy, so the drawing can still grow afterwards.
    std::string Text() { return out.str() + "0\nEOF\n"; }

private:
    std::ostringstream out;
};

// Writes a drawing with Debian's python3-ezdxf; false when it is missing.
inline bool Ezdxf(const std::filesystem::path& dir, const std::string& script, const std::filesystem::path& out) {
    if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0)
        return false;
    const auto py = dir / "ecrire.py";
    EcrireOctets(py, std::vector<unsigned char>(script.begin(), script.end()));
    // The script finds the output path in sys.argv[1]; the quotes keep paths with spaces whole.
    const std::string commande = "/usr/bin/python3 '" + py.string() + "' '" + out.string() + "'";
    // A script that fails, or ends without writing the file, also gives false.
    return std::system(commande.c_str()) == 0 && std::filesystem::exists(out);
}
