// SPDX-License-Identifier: GPL-3.0-or-later
// The program loads its modules, the command line's and the windows', by a path fixed from itself: beside
// it (a build tree), else from ../lib/pitchchart/modules (an installed tree). A module it cannot load ends
// it with status 1 and the reason, never a signal; sound ones answer what needs them (here --export pdf,
// which the command line's module leaves to the windows', which draws).
#include "support/game.h"

#include "app/module.h"
#include "entry/game_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace pitch;
using namespace pitch::testing;

namespace {

QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
}

} // namespace

namespace {

constexpr const Module* kModules[] = {&kCommandLineModule, &kWindowsModule};

} // namespace

class tst_Modules : public QObject {
    Q_OBJECT
  private slots:
    void loading_data() {
        QTest::addColumn<int>("tested");       // of kModules; the other lies sound where installed
        QTest::addColumn<QString>("place");    // the tested module's folder below the program's root
        QTest::addColumn<int>("module_bytes"); // of the built module; -1 whole, 0 none
        QTest::addColumn<QByteArray>("other"); // written as the module instead, when not empty
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        for (int m = 0; m < 2; ++m) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QString("%1, %2").arg(kModules[m]->file_name, name))) << m;
            };
            row("installed") << "lib/pitchchart/modules" << -1 << QByteArray() << 0 << "";
            row("beside the program") << "bin" << -1 << QByteArray() << 0 << "";
            row("missing") << "lib/pitchchart/modules" << 0 << QByteArray() << 1
                           << "No such file or directory";
            // A copy that stopped part way: its segments lie past the file's end.
            row("cut short") << "lib/pitchchart/modules" << 8192 << QByteArray() << 1 << "檔案不完整";
            row("not a module") << "lib/pitchchart/modules" << -1 << QByteArray(4096, 'x') << 1
                                << "invalid ELF header";
            // In a folder the program does not look in.
            row("elsewhere") << "lib" << -1 << QByteArray() << 1 << "No such file or directory";
        }
    }
    void loading() {
        QFETCH(int, tested);
        QFETCH(QString, place);
        QFETCH(int, module_bytes);
        QFETCH(QByteArray, other);
        QFETCH(int, status);
        QFETCH(QString, error);
        QTemporaryDir root;
        const QString program = root.filePath("bin/pitchchart");
        QVERIFY(QDir().mkpath(root.filePath("bin")));
        QVERIFY(QFile::copy(qEnvironmentVariable("PITCH_PROGRAM"), program));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        const QDir build = QFileInfo(qEnvironmentVariable("PITCH_PROGRAM")).dir();
        const QString file = kModules[tested]->file_name, sound = kModules[1 - tested]->file_name;
        write(root.filePath("lib/pitchchart/modules/" + sound), bytes_of(build.filePath(sound)));
        const QString built = build.filePath(file);
        const QString module = root.filePath(place + "/" + file);
        if (!other.isEmpty())
            write(module, other);
        else if (module_bytes != 0)
            write(module, module_bytes < 0 ? bytes_of(built) : bytes_of(built).left(module_bytes));
        const QString game = root.filePath("game.pitchgame"), out = root.filePath("game.pdf");
        write(game,
              QByteArray::fromStdString(game_text(std::vector<Action>(3, pitch_action(P(1, 5, 1, 1))))));

        QProcess p;
        p.start(program, {"--export", "pdf", game, out});
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), status);
        if (status == 0) {
            QVERIFY(bytes_of(out).startsWith("%PDF-"));
        } else {
            const QString refusal = QString("pitchchart: 無法載入%1 ").arg(kModules[tested]->called) +
                                    root.filePath("bin/../lib/pitchchart/modules/" + file + "：");
            QVERIFY2(err.startsWith(refusal), qPrintable(err));
            QVERIFY2(err.contains(error), qPrintable(err));
            QVERIFY(!QFile::exists(out));
        }
    }
    // A library preloaded that replaces the allocator: the modules' libraries allocate and free through
    // it as libc does, never one with the other.
    void preloadedAllocator() {
        const QString allocator = qEnvironmentVariable("PITCH_PRELOAD_ALLOCATOR");
        if (allocator.isEmpty())
            QSKIP("no allocator to preload in this build");
        QTemporaryDir root;
        const QString game = root.filePath("game.pitchgame"), out = root.filePath("game.pdf");
        write(game,
              QByteArray::fromStdString(game_text(std::vector<Action>(3, pitch_action(P(1, 5, 1, 1))))));
        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", allocator);
        p.setProcessEnvironment(environment);
        p.start(qEnvironmentVariable("PITCH_PROGRAM"), {"--export", "pdf", game, out});
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, qPrintable(err));
        QVERIFY(bytes_of(out).startsWith("%PDF-"));
    }
};

QTEST_GUILESS_MAIN(tst_Modules)
#include "tst_modules.moc"
