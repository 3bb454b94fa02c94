// Preloaded into the real game by bench/run.sh. After the first
// SDL_GL_SwapBuffers it appends to the file named by KV_BENCH_FRAME_LOG
//   first_frame S cpu C
// and after every 30th
//   frames N at S
// S: seconds since KV_BENCH_T0 (the clock time, in seconds, at which the
// script started the program); C: processor seconds the process has used,
// its driver threads included; N: buffers swapped so far.
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

namespace {

double Seconds(clockid_t clock)
{
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

void Record(long frames)
{
    const char* log = getenv("KV_BENCH_FRAME_LOG");
    const char* start = getenv("KV_BENCH_T0");
    if (!log || !start)
        return;
    const double since = Seconds(CLOCK_REALTIME) - atof(start);
    FILE* f = fopen(log, "a");
    if (!f)
        return;
    if (frames == 1)
        fprintf(f, "first_frame %.3f cpu %.3f\n", since, Seconds(CLOCK_PROCESS_CPUTIME_ID));
    else
        fprintf(f, "frames %ld at %.3f\n", frames, since);
    fclose(f);
}

}  // namespace

extern "C" void SDL_GL_SwapBuffers(void)
{
    using Swap = void (*)(void);
    static Swap real = (Swap)dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    static long frames = 0;
    if (real)
        real();
    ++frames;
    if (frames == 1 || frames % 30 == 0)
        Record(frames);
}
