// Leak reports that are not ours: the desktop's display, audio and GL
// drivers keep some allocations until the process ends. Only read when the
// program is built with the leak sanitizer.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libX11.so\n"
         "leak:libGLX\n"
         "leak:libGL.so\n"
         "leak:libLLVM\n"
         "leak:swrast_dri.so\n"
         "leak:libpulse\n"
         "leak:libasound\n"
         "leak:libSDL2\n"
         "leak:libBullet\n"
         "leak:<unknown module>\n";
}
