// SPDX-License-Identifier: GPL-3.0-or-later
// The program loads its windows' module by a path fixed from itself: beside it (a build tree), else from
// ../lib/pitchchart/modules (an installed tree). A module it cannot load ends it with status 1 and the
// reason, never a signal; a sound one answers what needs it (here --export pdf, which draws).
#include "support/game.h"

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

class tst_WindowsModule : public QObject {
    Q_OBJECT
  private slots:
    void loading_data() {
        QTest::addColumn<QString>("place");    // the module's folder below the program's root
        QTest::addColumn<int>("module_bytes"); // of the built module; -1 whole, 0 none
        QTest::addColumn<QByteArray>("other"); // written as the module instead, when not empty
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("installed") << "lib/pitchchart/modules" << -1 << QByteArray() << 0 << "";
        QTest::newRow("beside the program") << "bin" << -1 << QByteArray() << 0 << "";
        QTest::newRow("missing") << "lib/pitchchart/modules" << 0 << QByteArray() << 1
                                 << "No such file or directory";
        // A copy that stopped part way: its segments lie past the file's end.
        QTest::newRow("cut short") << "lib/pitchchart/modules" << 8192 << QByteArray() << 1 << "檔案不完整";
        QTest::newRow("not a module")
            << "lib/pitchchart/modules" << -1 << QByteArray(4096, 'x') << 1 << "invalid ELF header";
        // In a folder the program does not look in.
        QTest::newRow("elsewhere") << "lib" << -1 << QByteArray() << 1 << "No such file or directory";
    }
    void loading() {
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
        const QString built =
            QFileInfo(qEnvironmentVariable("PITCH_PROGRAM")).dir().filePath("pitchchart-windows.so");
        const QString module = root.filePath(place + "/pitchchart-windows.so");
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
            QVERIFY2(err.startsWith("pitchchart: 無法載入視窗模組 " +
                                    root.filePath("bin/../lib/pitchchart/modules/"
                                                  "pitchchart-windows.so：")),
                     qPrintable(err));
            QVERIFY2(err.contains(error), qPrintable(err));
            QVERIFY(!QFile::exists(out));
        }
    }
};

QTEST_GUILESS_MAIN(tst_WindowsModule)
#include "tst_windows_module.moc"
