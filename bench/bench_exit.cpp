// SPDX-License-Identifier: GPL-3.0-or-later
// The exit save of a full game through the real windows, against a plain write of the same files.
//
// `bench_exit [rounds]` (default 21) runs, interleaved round after round, each in a fresh folder:
//   windows  "結束" on freshly built windows holding the full game: its question answered OK, then the
//            exit batch (batch_save) with every save dialog answered as soon as it shows, with a path
//            in the folder; timed from the click on OK, where the user's wait for the saves begins;
//   plain    the same files with the same bytes, each written to a temporary name and renamed into
//            place, then one flush of the file system (syncfs);
// and prints the medians of their wall-clock and CPU times (the process's, all its threads) and their
// ratios. Every exit save after the first in a process finds Qt warmed up (its file dialog machinery,
// fonts, images); a user's exit is the first save of the process, so
// `bench_exit cold [rounds]` (default 15) runs each exit save as the first of a process of its own
// (`bench_exit first FOLDER`), against the plain write in the benchmark's process, interleaved alike.
// `bench_exit once` runs one exit save and prints the peak resident memory; `bench_exit setup` does
// everything but the save, so that the difference of the two under valgrind --tool=callgrind is the
// instruction count of the exit save.
#include "app/app.h"
#include "app/forms.h"
#include "bench/full_game.h"
#include "entry/Unit_main.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace pitch;

namespace {

using Clock = std::chrono::steady_clock;

// Wall-clock and CPU time of one run, in ms.
struct Times {
    double wall = 0;
    double cpu = 0;
};

double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Times what runs between its making and `stop()`.
class Stopwatch {
  public:
    Times stop() const {
        return {std::chrono::duration<double, std::milli>(Clock::now() - wall_).count(), cpu_ms() - cpu_};
    }

  private:
    Clock::time_point wall_ = Clock::now();
    double cpu_ = cpu_ms();
};

void fail(const std::string& what) {
    std::perror(what.c_str());
    std::exit(1);
}

// Answers the exit question with OK and every save dialog the moment it shows, as a user who presses
// Enter at once would: the name "game" in the folder, then accept from the dialog's own event loop.
class DialogAnswerer : public QObject {
  public:
    QString folder;
    int answered = 0;
    std::optional<Stopwatch> since_ok; // the user's wait: from the click on the question's OK

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto* question = qobject_cast<QMessageBox*>(watched);
        if (question && question->objectName() == QLatin1String("exit_question")) {
            QMetaObject::invokeMethod(
                question,
                [this, question] {
                    since_ok.emplace();
                    question->button(QMessageBox::Ok)->click();
                },
                Qt::QueuedConnection);
            return false;
        }
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        if (dialog) {
            if (dialog->directory().absolutePath() != folder)
                dialog->setDirectory(folder);
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(QStringLiteral("game"));
            ++answered;
            QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
        }
        return false;
    }
};

// The windows as they stand when the user chooses "結束" after a full game.
std::unique_ptr<Forms> windows_after_full_game() {
    auto forms = std::make_unique<Forms>();
    // The finished game is put in place wholesale; the windows only read it.
    const_cast<PitchLog&>(forms->session.log()) = bench::game();
    forms->Form_M->show_log();
    forms->Form_M->show();
    QApplication::processEvents();
    return forms;
}

// "結束" as the user meets it: its question, then the batch of saves; timed from the question's OK (the
// game's store in the season library and the main window's close, which follow, left out).
Times exit_through_windows(DialogAnswerer& answerer, const QString& folder) {
    const std::unique_ptr<Forms> forms = windows_after_full_game();
    answerer.folder = folder;
    answerer.since_ok.reset();
    if (!exit_question_says_save() || !answerer.since_ok)
        fail("the exit question");
    batch_save(*forms);
    return answerer.since_ok->stop();
}

struct File {
    std::string name;
    std::string bytes;
};

std::vector<File> files_in(const QString& folder) {
    std::vector<File> files;
    for (QDirIterator it(folder, QDir::Files); it.hasNext();) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        files.push_back({it.fileName().toStdString(), bytes.toStdString()});
    }
    return files;
}

// The floor: each file written to a temporary name and renamed into place, then one flush.
Times plain_write(const std::vector<File>& files, const QString& folder) {
    const std::string dir = folder.toStdString() + "/";
    const Stopwatch watch;
    for (const File& f : files) {
        const std::string path = dir + f.name, temp = path + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, f.bytes.data(), f.bytes.size()) != static_cast<ssize_t>(f.bytes.size()) ||
            ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0)
            fail(temp);
    }
    const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0 || ::syncfs(dir_fd) != 0)
        fail(dir);
    ::close(dir_fd);
    return watch.stop();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

long peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The exit save as the first of a process of its own, timed there.
Times exit_in_new_process(const QString& folder) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("first"), folder});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        fail("the exit save in a process of its own");
    const QList<QByteArray> times = child.readAllStandardOutput().trimmed().split(' ');
    if (times.size() != 2)
        fail("the exit save in a process of its own printed no times");
    return {times[0].toDouble(), times[1].toDouble()};
}

// The median of each, and of the rounds' ratios, of one kind of time.
void print_times(const char* kind, const std::vector<Times>& windows, const std::vector<Times>& plain,
                 double Times::*time) {
    std::vector<double> w, p, ratios;
    for (std::size_t r = 0; r < windows.size(); ++r) {
        w.push_back(windows[r].*time);
        p.push_back(plain[r].*time);
        ratios.push_back(w.back() / p.back());
    }
    std::sort(ratios.begin(), ratios.end());
    const double mw = median(w), mp = median(p);
    // The two of a round run next to each other, under the same load: their ratio is the steadier figure.
    std::printf("  %s: through the windows %7.2f ms, plain write + flush %7.2f ms\n", kind, mw, mp);
    std::printf("    ratio of the medians %.2f; the rounds' ratios: median %.2f, lowest %.2f, highest %.2f\n",
                mw / mp, median(ratios), ratios.front(), ratios.back());
}

int compare(DialogAnswerer& answerer, int rounds, bool cold) {
    QTemporaryDir root;
    if (!root.isValid())
        fail("temporary folder");
    // One save first, to learn which files the exit save writes and with what bytes.
    const QString first = root.filePath(QStringLiteral("first"));
    QDir().mkpath(first);
    exit_through_windows(answerer, first);
    const auto through_windows = [&](const QString& folder) {
        return cold ? exit_in_new_process(folder) : exit_through_windows(answerer, folder);
    };
    const std::vector<File> files = files_in(first);
    std::size_t bytes = 0;
    for (const File& f : files)
        bytes += f.bytes.size();
    std::printf("exit save of a full game: %d save dialogs, %zu files, %zu bytes\n", answerer.answered,
                files.size(), bytes);

    std::vector<Times> windows, plain;
    for (int r = 0; r < rounds; ++r) {
        const QString a = root.filePath(QStringLiteral("w%1").arg(r)),
                      b = root.filePath(QStringLiteral("p%1").arg(r));
        QDir().mkpath(a);
        QDir().mkpath(b);
        if (r % 2) { // alternate which one runs first
            plain.push_back(plain_write(files, b));
            windows.push_back(through_windows(a));
        } else {
            windows.push_back(through_windows(a));
            plain.push_back(plain_write(files, b));
        }
        if (files_in(a).size() != files.size())
            fail("the exit save wrote another set of files");
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
    }
    std::printf("medians of %d interleaved rounds, each in a fresh folder%s:\n", rounds,
                cold ? ", each exit save the first of its process" : "");
    print_times("wall", windows, plain, &Times::wall);
    print_times("CPU ", windows, plain, &Times::cpu);
    return 0;
}

// The offscreen platform warns on every dialog it shows: drop that one.
QtMessageHandler qt_handler = nullptr;
void quiet(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.contains(QLatin1String("propagateSizeHints")))
        qt_handler(type, context, text);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qt_handler = qInstallMessageHandler(quiet);
    QApplication app(argc, argv);
    if (!bench::check_game(bench::game()))
        return 1;
    DialogAnswerer answerer;
    app.installEventFilter(&answerer);
    set_up_application(); // as the program does: Qt's Chinese texts, the icon
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "first") == 0 && argc > 2) {
        const Times t = exit_through_windows(answerer, QString::fromLocal8Bit(argv[2]));
        std::printf("%.3f %.3f\n", t.wall, t.cpu);
        return 0;
    }
    if (std::strcmp(mode, "cold") == 0)
        return compare(answerer, argc > 2 ? std::max(1, std::atoi(argv[2])) : 15, true);
    if (std::strcmp(mode, "once") == 0 || std::strcmp(mode, "setup") == 0) {
        QTemporaryDir folder;
        if (std::strcmp(mode, "once") == 0)
            std::printf("exit save: %.1f ms\n", exit_through_windows(answerer, folder.path()).wall);
        else
            windows_after_full_game();
        std::printf("peak resident memory: %ld KiB\n", peak_kib());
        return 0;
    }
    return compare(answerer, argc > 1 ? std::max(1, std::atoi(mode)) : 21, false);
}
