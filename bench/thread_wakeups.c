/* How often the threads of a process whose name begins with a prefix (default "SDLAudio", SDL's
 * audio threads) wake up: their context switches (voluntary and not) over a stretch of time,
 * looked up in /proc every 5 ms so that a thread made and ended meanwhile is counted too (all but
 * its last few milliseconds). Prints "WAKEUPS_PER_SECOND THREADS_SEEN QUIETEST": QUIETEST is the
 * rate in the half second with the fewest wake-ups.
 *
 *   thread_wakeups PID SECONDS [PREFIX] */
#define _GNU_SOURCE
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kMostThreads = 256 };

struct Seen {
    long tid;
    long first, last; /* context switches at the first and the last look */
};

static double NowS(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* The thread's context switches, or -1 when it is gone or not one of ours. */
static long Switches(int pid, const char* tid, const char* prefix) {
    char path[128], line[256];
    snprintf(path, sizeof path, "/proc/%d/task/%s/comm", pid, tid);
    FILE* file = fopen(path, "re");
    if (!file) return -1;
    const int ours = fgets(line, sizeof line, file) && strncmp(line, prefix, strlen(prefix)) == 0;
    fclose(file);
    if (!ours) return -1;
    snprintf(path, sizeof path, "/proc/%d/task/%s/status", pid, tid);
    if (!(file = fopen(path, "re"))) return -1;
    long total = 0, value = 0;
    while (fgets(line, sizeof line, file))
        if (sscanf(line, "voluntary_ctxt_switches: %ld", &value) == 1 ||
            sscanf(line, "nonvoluntary_ctxt_switches: %ld", &value) == 1)
            total += value;
    fclose(file);
    return total;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: thread_wakeups PID SECONDS [PREFIX]\n");
        return 2;
    }
    const int pid = atoi(argv[1]);
    const double seconds = atof(argv[2]);
    const char* prefix = argc > 3 ? argv[3] : "SDLAudio";
    static struct Seen seen[kMostThreads];
    int count = 0;
    long sliceStart = 0;  /* wake-ups counted when the half second began */
    double sliceFrom = 0; /* when it began */
    double quietest = -1;
    char dirPath[64];
    snprintf(dirPath, sizeof dirPath, "/proc/%d/task", pid);
    const double start = NowS();
    for (int look = 0; NowS() - start < seconds; ++look) {
        DIR* tasks = opendir(dirPath);
        if (!tasks) break;
        for (struct dirent* entry; (entry = readdir(tasks));) {
            if (entry->d_name[0] == '.') continue;
            const long switches = Switches(pid, entry->d_name, prefix);
            if (switches < 0) continue;
            const long tid = atol(entry->d_name);
            int i = 0;
            while (i < count && seen[i].tid != tid) ++i;
            if (i == count) {
                if (count == kMostThreads) continue;
                /* A thread there from the start counts from there; a new one from nothing. */
                seen[count++] = (struct Seen){tid, look == 0 ? switches : 0, switches};
            }
            seen[i].last = switches;
        }
        closedir(tasks);
        long sum = 0;
        for (int i = 0; i < count; ++i) sum += seen[i].last - seen[i].first;
        const double now = NowS() - start;
        if (look == 0) sliceStart = sum;
        if (now - sliceFrom >= 0.5) {
            const double rate = (double)(sum - sliceStart) / (now - sliceFrom);
            if (quietest < 0 || rate < quietest) quietest = rate;
            sliceStart = sum;
            sliceFrom = now;
        }
        const struct timespec pause = {0, 5000000};
        nanosleep(&pause, NULL);
    }
    long wakeups = 0;
    for (int i = 0; i < count; ++i) wakeups += seen[i].last - seen[i].first;
    printf("%.1f %d %.1f\n", (double)wakeups / (NowS() - start), count,
           quietest < 0 ? 0 : quietest);
    return 0;
}
