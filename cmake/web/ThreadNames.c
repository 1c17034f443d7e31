/* A page runs the game on one thread and emscripten's C library has no thread names; code that
 * names its threads (the room server's, which never starts in a page) links against this. */
#include <pthread.h>

int pthread_setname_np(pthread_t thread, const char* name) {
    (void)thread;
    (void)name;
    return 0;
}
