// The key table of the drawing's keyboard commands: each entry says whether
// it is in use and which character it stands for. All entries are zero until
// the launch fills them (InitKeyTable); the document's keyboard commands
// compare typed characters with them.
#pragma once

#include <cstdint>

struct KivKey {
    uint8_t defini = 0;  // 1 once the launch set the entry
    uint8_t code = 0;    // the character (Mac Roman)
    uint8_t reserve = 0;

    // Whether a typed character is this entry's.
    bool Est(uint8_t c) const { return defini != 0 && code == c; }
};

// The entries in table order: name, character.
#define KIV_KEY_TABLE(X)                                                                                      \
    X(Del, 8) X(Sup, 127) X(Esc, 27) X(FG, 28) X(FD, 29) X(FH, 30) X(FB, 31) X(Supe, '>') X(Infe, '<')       \
    X(M, 'M') X(m, 'm') X(N, 'N') X(n, 'n') X(E, 'E') X(e, 'e') X(R, 'R') X(r, 'r') X(C, 'C') X(c, 'c')      \
    X(Hist1, 'D') X(Hist2, 'd') X(Pers1, 'H') X(Pers2, 'h') X(Grid1, 'G') X(Grid2, 'g') X(Snap1, 'S')        \
    X(Snap2, 's') X(SnapExtremite1, 'K') X(SnapExtremite2, 'k') X(SnapGreen11, 'I') X(SnapGreen12, 'i')      \
    X(SnapGreen21, 'y') X(SnapGreen22, 0) X(SnapX, 'X') X(Snapx, 'x') X(SnapO, 'O') X(Snapo, 'o')            \
    X(SnapP, 'P') X(Snapp, 'p') X(SnapL, 'L') X(Snapl, 'l') X(SnapZ, 'Z') X(Snapz, 'z') X(SnapV, 'V')        \
    X(Snapv, 'v') X(T, 'T') X(t, 't') X(RestoreContexte1, 196) X(RestoreContexte2, 225) X(SaveContexte1, 'f') \
    X(SaveContexte2, 'F') X(W, 'W') X(w, 'w') X(A, 'A') X(a, 'a') X(1, '1') X(2, '2') X(3, '3') X(4, '4')    \
    X(5, '5') X(6, '6') X(7, '7') X(8, '8') X(9, '9') X(0, '0') X(equal, '=') X(Espace, ' ') X(Etoile, '*')  \
    X(Moins, '-') X(Plus, '+')

#define KIV_KEY_DECLARE(name, ch) extern KivKey gKey_##name;
KIV_KEY_TABLE(KIV_KEY_DECLARE)
#undef KIV_KEY_DECLARE

// The number of entries.
inline constexpr int kNbKivKeys = 70;

// Sets every entry (gKey_SnapGreen22 stays undefined); clears them all.
void InitKeyTable();
void ClearKeyTable();
