// Loaded with LD_PRELOAD into the command line by the fault tests: writes to chosen files fail
// part way with a chosen error, as a full disk or a failing device makes them fail.
//
//   SONALTO_FAULT_PATH   files whose path contains this text are watched (opened for writing
//                        through open or fopen, or first written through a descriptor made
//                        otherwise: mkstemp, dup, fdopen)
//   SONALTO_FAULT_AFTER  bytes a watched file takes (counted per opening, positioned writes
//                        included); the write that crosses the limit stores what fits and fails
//   SONALTO_FAULT_ERRNO  the error of the failing write: EIO or ENOSPC (default EIO)
//   SONALTO_FAULT_FSYNC  when set, fsync of a file whose path contains SONALTO_FAULT_PATH fails
//                        with EIO
//   SONALTO_FAULT_FLIP   when set, nothing fails: the write that crosses SONALTO_FAULT_AFTER
//                        stores all its bytes and succeeds, but the byte at that offset goes to
//                        the file inverted, as a bad disk or bad memory corrupts a file silently
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

#define MAX_WATCHED 64

struct Watched {
    int fd;      // -1: free
    FILE* file;  // the stream, when opened through fopen
    long long written;
};

static struct Watched watched[MAX_WATCHED];
// Descriptors already looked up by path and found not watched, until they are closed.
#define MAX_CHECKED 4096
static unsigned char checkedUnwatched[MAX_CHECKED];
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static int initialised;

static void Initialise(void) {
    if (initialised) return;
    for (int i = 0; i < MAX_WATCHED; ++i) watched[i].fd = -1;
    initialised = 1;
}

static int IsWatchedPath(const char* path) {
    const char* part = getenv("SONALTO_FAULT_PATH");
    return part != NULL && *part != '\0' && path != NULL && strstr(path, part) != NULL;
}

static long long Limit(void) {
    const char* after = getenv("SONALTO_FAULT_AFTER");
    return after ? atoll(after) : -1;
}

static int FaultErrno(void) {
    const char* name = getenv("SONALTO_FAULT_ERRNO");
    return name != NULL && strcmp(name, "ENOSPC") == 0 ? ENOSPC : EIO;
}

static void Watch(int fd, FILE* file) {
    pthread_mutex_lock(&lock);
    Initialise();
    for (int i = 0; i < MAX_WATCHED; ++i) {
        if (watched[i].fd == -1) {
            watched[i].fd = fd;
            watched[i].file = file;
            watched[i].written = 0;
            break;
        }
    }
    pthread_mutex_unlock(&lock);
}

static void Forget(int fd) {
    pthread_mutex_lock(&lock);
    Initialise();
    if (fd >= 0 && fd < MAX_CHECKED) checkedUnwatched[fd] = 0;
    for (int i = 0; i < MAX_WATCHED; ++i) {
        if (watched[i].fd == fd) watched[i].fd = -1;
    }
    pthread_mutex_unlock(&lock);
}

static int FlipMode(void) {
    return getenv("SONALTO_FAULT_FLIP") != NULL;
}

// How many of `size` bytes a write to `fd` may store; sets *fail when the write must then fail.
// In flip mode nothing fails; *flipAt is then the index of the byte to invert, or -1.
static size_t AllowedOrFlipped(int fd, size_t size, int* fail, long long* flipAt) {
    *fail = 0;
    *flipAt = -1;
    const long long limit = Limit();
    size_t allowed = size;
    pthread_mutex_lock(&lock);
    Initialise();
    int found = 0;
    for (int i = 0; i < MAX_WATCHED; ++i) found = found || watched[i].fd == fd;
    if (!found && fd >= 0 && fd < MAX_CHECKED && !checkedUnwatched[fd] && limit >= 0) {
        // A descriptor that was not opened here by name: its path decides, once.
        char link[64];
        char path[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t length = readlink(link, path, sizeof path - 1);
        if (length > 0) path[length] = '\0';
        if (length > 0 && IsWatchedPath(path)) {
            for (int i = 0; i < MAX_WATCHED; ++i) {
                if (watched[i].fd == -1) {
                    watched[i].fd = fd;
                    watched[i].file = NULL;
                    watched[i].written = 0;
                    break;
                }
            }
        } else {
            checkedUnwatched[fd] = 1;
        }
    }
    for (int i = 0; i < MAX_WATCHED; ++i) {
        if (watched[i].fd != fd || fd < 0 || limit < 0) continue;
        const long long room = limit - watched[i].written;
        if (FlipMode()) {
            if (room >= 0 && (long long)size > room) *flipAt = room;
        } else if ((long long)size > room) {
            allowed = room > 0 ? (size_t)room : 0;
            *fail = 1;
        }
        watched[i].written += (long long)allowed;
    }
    pthread_mutex_unlock(&lock);
    return allowed;
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

// The bytes of a write with the one at `flipAt` inverted, in a buffer the caller frees; NULL
// when no byte is to be flipped (or no memory), and the write goes out as it is.
static void* Flipped(const void* bytes, size_t size, long long flipAt) {
    if (flipAt < 0 || (size_t)flipAt >= size) return NULL;
    unsigned char* copy = malloc(size);
    if (copy == NULL) return NULL;
    memcpy(copy, bytes, size);
    copy[flipAt] ^= 0xFF;
    return copy;
}

static int OpenWith(int (*next)(const char*, int, ...), const char* path, int flags, va_list args) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) mode = (mode_t)va_arg(args, int);
    const int fd = next(path, flags, mode);
    if (fd >= 0 && (flags & (O_WRONLY | O_RDWR)) && IsWatchedPath(path)) Watch(fd, NULL);
    return fd;
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = OpenWith(NEXT(open), path, flags, args);
    va_end(args);
    return fd;
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = OpenWith(NEXT(open64), path, flags, args);
    va_end(args);
    return fd;
}

static FILE* FopenWith(FILE* (*next)(const char*, const char*), const char* path,
                       const char* mode) {
    FILE* file = next(path, mode);
    if (file != NULL && strpbrk(mode, "wa+") != NULL && IsWatchedPath(path)) {
        Watch(fileno(file), file);
    }
    return file;
}

FILE* fopen(const char* path, const char* mode) {
    return FopenWith(NEXT(fopen), path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    return FopenWith(NEXT(fopen64), path, mode);
}

ssize_t write(int fd, const void* bytes, size_t size) {
    int fail = 0;
    long long flipAt = -1;
    const size_t allowed = AllowedOrFlipped(fd, size, &fail, &flipAt);
    void* flipped = Flipped(bytes, size, flipAt);
    if (flipped != NULL) {
        const ssize_t written = NEXT(write)(fd, flipped, size);
        free(flipped);
        return written;
    }
    if (!fail) return NEXT(write)(fd, bytes, size);
    if (allowed > 0) return NEXT(write)(fd, bytes, allowed);  // a short write, then the error
    errno = FaultErrno();
    return -1;
}

ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset) {
    int fail = 0;
    long long flipAt = -1;
    const size_t allowed = AllowedOrFlipped(fd, size, &fail, &flipAt);
    void* flipped = Flipped(bytes, size, flipAt);
    if (flipped != NULL) {
        const ssize_t written = NEXT(pwrite)(fd, flipped, size, offset);
        free(flipped);
        return written;
    }
    if (!fail) return NEXT(pwrite)(fd, bytes, size, offset);
    if (allowed > 0) return NEXT(pwrite)(fd, bytes, allowed, offset);
    errno = FaultErrno();
    return -1;
}

ssize_t pwrite64(int fd, const void* bytes, size_t size, off64_t offset) {
    int fail = 0;
    long long flipAt = -1;
    const size_t allowed = AllowedOrFlipped(fd, size, &fail, &flipAt);
    void* flipped = Flipped(bytes, size, flipAt);
    if (flipped != NULL) {
        const ssize_t written = NEXT(pwrite64)(fd, flipped, size, offset);
        free(flipped);
        return written;
    }
    if (!fail) return NEXT(pwrite64)(fd, bytes, size, offset);
    if (allowed > 0) return NEXT(pwrite64)(fd, bytes, allowed, offset);
    errno = FaultErrno();
    return -1;
}

// The stream's own buffering is kept out of it: what fwrite is handed counts at once, the way
// the device's error reaches the caller at the latest at fclose.
size_t fwrite(const void* bytes, size_t size, size_t count, FILE* file) {
    int fail = 0;
    long long flipAt = -1;
    const size_t total = size * count;
    const size_t allowed = AllowedOrFlipped(fileno(file), total, &fail, &flipAt);
    void* flipped = Flipped(bytes, total, flipAt);
    if (flipped != NULL) {
        const size_t stored = NEXT(fwrite)(flipped, size, count, file);
        free(flipped);
        return stored;
    }
    if (!fail) return NEXT(fwrite)(bytes, size, count, file);
    const size_t stored = size > 0 ? NEXT(fwrite)(bytes, 1, allowed, file) / size : 0;
    errno = FaultErrno();
    return stored;
}

int close(int fd) {
    Forget(fd);
    return NEXT(close)(fd);
}

int fclose(FILE* file) {
    if (file != NULL) Forget(fileno(file));
    return NEXT(fclose)(file);
}

int fsync(int fd) {
    if (getenv("SONALTO_FAULT_FSYNC") != NULL) {
        char link[64];
        char path[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t length = readlink(link, path, sizeof path - 1);
        if (length > 0) {
            path[length] = '\0';
            if (IsWatchedPath(path)) {
                errno = EIO;
                return -1;
            }
        }
    }
    return NEXT(fsync)(fd);
}
