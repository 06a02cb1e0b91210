// Preloaded into tervona-cli by the journal tests: the process kills itself
// with SIGKILL right after its Nth successful renameat2 (N from
// TERVONA_KILL_AFTER_RENAME), that is after a label file got its final name
// and before the program could record that it did.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

int renameat2(int oldFolder, const char* oldPath, int newFolder, const char* newPath, unsigned int flags) {
    typedef int (*Rename)(int, const char*, int, const char*, unsigned int);
    static Rename real;
    static int renamed;
    if (!real) real = (Rename)dlsym(RTLD_NEXT, "renameat2");
    const int result = real(oldFolder, oldPath, newFolder, newPath, flags);
    const char* after = getenv("TERVONA_KILL_AFTER_RENAME");
    if (result == 0 && after && ++renamed == atoi(after)) raise(SIGKILL);
    return result;
}
