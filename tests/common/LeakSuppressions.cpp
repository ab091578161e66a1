// The font configuration library keeps caches for the life of the process,
// and Mesa's OpenGL drivers and the D-Bus library (reached by Qt's X11
// platform) keep theirs past exit; the leak checker must not
// count them against the program. Linked into every test program: any of
// them may measure fonts through Qt or draw through OpenGL.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libGLX_mesa\n"
           "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libglapi\n"
           "leak:libxcb\n"
           "leak:libdbus\n";
}
