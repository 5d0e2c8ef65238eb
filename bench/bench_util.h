// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers shared by the benchmarks: timing, medians, interleaving,
// temporary folders and the result lines that scripts/bench.sh gathers.
// Standard library and POSIX only.
#pragma once
#include <sys/stat.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ctime>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench {

// A folder tree of its own for the user's folders of a measured program.
inline void MakePrivateFolders(const std::string& root) {
    for (const char* sub : {"home", "config", "cache", "temp", "runtime"})
        std::filesystem::create_directories(root + "/" + sub);
    chmod((root + "/runtime").c_str(), 0700);
}

// Points the user's folders into root (made by MakePrivateFolders), offscreen.
inline void PointUserFoldersAt(const std::string& root) {
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
    setenv("TEMP", (root + "/temp").c_str(), 1);
    setenv("TMPDIR", (root + "/temp").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("COMSPEC");
}

using Clock = std::chrono::steady_clock;

inline double MillisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time the calling thread has used, in milliseconds.
inline double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Repetitions: the default unless SKRIBBON_BENCH_SCALE (a factor) says more
// or fewer.
inline int Reps(int defaultReps) {
    const char* s = std::getenv("SKRIBBON_BENCH_SCALE");
    const double scale = s ? std::atof(s) : 1.0;
    return std::max(3, static_cast<int>(defaultReps * (scale > 0 ? scale : 1.0)));
}

// Times two sides one after the other, reps times, after `warmup` untimed
// rounds. The order alternates (AB, BA, AB, ...) so that drift and noise
// of the machine hit both sides alike.
struct SideBySide {
    std::vector<double> a, b;
    double MedianA() const { return Median(a); }
    double MedianB() const { return Median(b); }
    double Ratio() const { return MedianB() > 0 ? MedianA() / MedianB() : 0; }
    // The median of a[i] / b[i]: each pair ran back to back, so a burst of
    // load hits both halves of it. A check on Ratio() when the machine is busy.
    double PairedRatio() const {
        std::vector<double> r;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (b[i] > 0) r.push_back(a[i] / b[i]);
        return Median(r);
    }
};

inline SideBySide Interleave(int reps, int warmup, const std::function<double()>& sideA,
                             const std::function<double()>& sideB) {
    for (int i = 0; i < warmup; ++i) {
        sideA();
        sideB();
    }
    SideBySide r;
    for (int i = 0; i < reps; ++i) {
        if (i % 2 == 0) {
            r.a.push_back(sideA());
            r.b.push_back(sideB());
        } else {
            r.b.push_back(sideB());
            r.a.push_back(sideA());
        }
    }
    return r;
}

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

inline void PrintSides(const char* nameA, const char* nameB, const SideBySide& r) {
    std::printf("  %-44s median %9.3f ms  (p10 %.3f, p90 %.3f, n=%zu)\n", nameA, r.MedianA(),
                Percentile(r.a, 0.1), Percentile(r.a, 0.9), r.a.size());
    std::printf("  %-44s median %9.3f ms  (p10 %.3f, p90 %.3f, n=%zu)\n", nameB, r.MedianB(),
                Percentile(r.b, 0.1), Percentile(r.b, 0.9), r.b.size());
    std::printf("  ratio %.3f (median of the ratios of back-to-back pairs %.3f)\n", r.Ratio(),
                r.PairedRatio());
}

// One line per figure for the summary table: RESULT|figure|measured|target|PASS or MISS.
inline void Result(const std::string& figure, const std::string& measured,
                   const std::string& target, bool pass) {
    std::printf("RESULT|%s|%s|%s|%s\n", figure.c_str(), measured.c_str(), target.c_str(),
                pass ? "PASS" : "MISS");
    std::fflush(stdout);
}

// A figure shown in the summary without a target to meet, for what it
// tells about the others (such as the machine's bound).
inline void Figure(const std::string& figure, const std::string& measured) {
    std::printf("RESULT|%s|%s|-|INFO\n", figure.c_str(), measured.c_str());
    std::fflush(stdout);
}

inline std::string Fixed(double v, int digits = 2) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// A fresh folder under TMPDIR (or /tmp); removed by RemoveTree.
inline std::string MakeTempDir(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    return buf.data();
}

inline void RemoveTree(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

inline bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

inline std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace bench
