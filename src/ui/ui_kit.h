// SPDX-License-Identifier: GPL-3.0-or-later
// What every window of the program shares: the title, fonts, the error guard around handlers, the
// message boxes and the save dialog.
#pragma once

#include "entry/speed.h"
#include "library/program_settings.h" // where the windows keep their choices
#include "library/qt_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QDialog>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTableWidget>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/codes.h"

class QLabel;
class QMenu;
class QStatusBar;

namespace pitch {

// A Ming face like 新細明體, or a Kai face like 標楷體, at a pixel height: the installed CJK fonts
// first, then the named face.
QFont ming_font(int pixels, bool bold = false);
QFont kai_font(int pixels, bool italic = false);
// The face keys are named in ("Alt+O", "F2"), whose Latin letters the Chinese faces draw poorly.
QFont key_font(int pixels, bool bold = false);

// The unit speeds are typed and shown in (球速單位), kept between runs; km/h until chosen.
SpeedUnit stored_speed_unit();
void store_speed_unit(SpeedUnit unit);

// A simple message box captioned with the application title and a single OK button.
void show_message(QWidget* parent, const QString& text);

// Shows the text of an error raised in a handler; the program goes on.
void show_error(QWidget* parent, const std::exception& e);

// Runs a handler so that no exception reaches Qt's event dispatch: an error is shown in a message box.
template <typename F> void guarded(QWidget* parent, F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        show_error(parent, e);
    }
}

// Connects a button's click or a menu item's trigger to a handler of `window`, through the guard.
template <typename W> void on_click(QAbstractButton* button, W* window, void (W::*handler)()) {
    QObject::connect(button, &QAbstractButton::clicked, window,
                     [window, handler] { guarded(window, [&] { (window->*handler)(); }); });
}
template <typename W> void on_click(QAction* action, W* window, void (W::*handler)()) {
    QObject::connect(action, &QAction::triggered, window,
                     [window, handler] { guarded(window, [&] { (window->*handler)(); }); });
}

// Gives the application a style that draws as the platform's does, but makes the icons of the save
// dialog (its tool buttons, folders, the home folder, links and files) once each, from the style's small
// image: the stock icons
// decode every size of their images, up to 128 pixels, each time a file dialog is built, which was most of
// building one. Call before the first window is made.
void use_quick_dialog_icons();

// A report's save-file dialog: asks for a path, never asks before replacing a file, adds no extension,
// and proposes the path chosen last time. Its title names the report it saves ("儲存 安打統計表"). The
// Qt dialog behind it is built when the first save dialog runs and serves them all.
class SaveDialog : public QObject {
    Q_OBJECT
  public:
    SaveDialog(QWidget* parent, const QString& designer_name, const QString& report,
               const QString& file_name = {}, const QString& filter = {});

    // The full path chosen (UTF-8), or nothing if the user cancelled.
    std::optional<std::string> run();

    QString fileName() const { return file_name_; }
    QString filter() const { return filter_; }
    QString title() const;
    // Names the report in the title of the next runs.
    void setReport(const QString& report) { report_ = report; }
    // The folder the next run starts in, when no path was chosen yet.
    void setDirectory(const QString& dir) { directory_ = dir; }

    // While one lives, a dialog that has no name of its own to propose proposes the path last chosen in
    // any dialog, so that a batch of saves asks for a name once and can be answered with Enter after.
    class SharedProposal {
      public:
        SharedProposal();
        ~SharedProposal();
        SharedProposal(const SharedProposal&) = delete;
        SharedProposal& operator=(const SharedProposal&) = delete;

      private:
        friend class SaveDialog;
        QString chosen_;
        SharedProposal* previous_;
    };

  private:
    static SharedProposal* proposal_;

    QWidget* parent_;
    QString report_;
    QString file_name_;
    QString filter_;
    QString directory_;
};

// What a file dialog asks for. Saving (AnyFile) asks before it replaces a file; a folder (Directory)
// shows folders only.
struct FileQuestion {
    QString name{}; // the dialog's designer name
    QString title{};
    QFileDialog::FileMode mode = QFileDialog::ExistingFile;
    QString filter{}; // none for a folder
    QString suffix{}; // given to a name typed without one
    QString proposed{};
};

// Qt's own file dialog (the same on every desktop, and reachable by tests): the paths picked, none when
// the user cancelled.
QStringList ask_files(QWidget* parent, const FileQuestion& question);
// The one path picked, or an empty text.
QString ask_file(QWidget* parent, const FileQuestion& question);

// The path chosen in a save dialog, with ".suffix" added when the name has no suffix of its own, so
// that a name typed without one still makes a file that opens as what it is.
QString with_suffix(const std::string& chosen, const QString& suffix);

// Writes a picture to `path` as a PNG file, replacing a file there only once it is whole. Throws
// CannotCreateFile when it cannot.
void save_png(const QPixmap& picture, const QString& path);

// A choice group: a captioned box of radio buttons, exactly one selected, the first at start.
class RadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    RadioGroup(const QString& designer_name, const QString& caption, const QStringList& items,
               int columns = 1, QWidget* parent = nullptr);
    // The group of a code table (its labels as items).
    explicit RadioGroup(const CodeGroup& codes, QWidget* parent = nullptr);

    int itemIndex() const { return buttons_.checkedId(); }
    void setItemIndex(int index);
    QString itemText(int index) const;
    int count() const { return static_cast<int>(buttons_.buttons().size()); }
    QAbstractButton* item(int index) const { return buttons_.button(index); }
    // Shows the key that chooses an item in a small mark beside it and in its tooltip; the item's
    // text stays as it is.
    void setItemKey(int index, const QString& key, const QString& tooltip);

  private:
    QButtonGroup buttons_;
    QGridLayout* grid_;
    int rows_;
};

// A push button under its designer name.
QPushButton* make_button(QWidget* parent, const char* name, const char* caption);
// A label under its designer name.
QLabel* make_label(QWidget* parent, const char* name, const char* caption);
// A menu item under its designer name, before `before` (null: at the menu's end).
QAction* make_item(QMenu* menu, const char* name, const char* caption, QAction* before = nullptr);
// A label under its designer name in the status bar, sharing the width with its other labels; a
// permanent one stands at the right, beside the messages.
QLabel* add_status_label(QStatusBar* bar, const char* name, bool permanent = false);

// A read-only table under its designer name with these column headings. Its headers take the Ming face at
// `pixels` as the window does (a header otherwise keeps the desktop's smaller header font).
QTableWidget* make_table(QWidget* parent, const char* name, const QStringList& headings, int pixels);

// "確定" (Button_ok, the default button, accepting the dialog) and "取消" (Button_cancel, rejecting it) at
// the right of a row added to the end of the dialog's layout.
struct DialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
};
DialogButtons add_ok_cancel(QDialog* dialog, QBoxLayout* layout);

// A report's text area under its designer name: the Ming face, no wrapping, both scroll bars always
// shown, and Tab moving on through the window as in the other text boxes.
QPlainTextEdit* make_memo(QWidget* parent, const char* name);

// The lines of a text area as a report file holds them: a final line break ends the last line rather
// than starting an empty one, so an empty area has no lines at all.
std::vector<std::string> memo_lines(const QPlainTextEdit* memo);

// Replaces the text of a text area with these lines.
void show_lines(QPlainTextEdit* memo, const std::vector<std::string>& lines);

// Whether a text area gives these lines back unchanged once they are shown in it: no line holds a
// character that it takes for a line break or alters, and the last line is not empty (a final line
// break ends the line before it rather than starting one).
bool shown_unchanged(const std::vector<std::string>& lines);

// One page of a paged report: the lines of each of its text areas.
using Page = std::vector<std::vector<std::string>>;

// The save of a paged report, one page per pitcher: writes page 1 as `memos` hold it (typed changes
// included), then runs a display step and writes the page it built, and so on; the last display step
// shows its page. So every file holds what its text area holds at that point. A page that the text areas
// would give back unchanged is written without filling them (no one sees them before the save ends); if
// `write` throws, the text areas show the page that failed. `first`, when given, is page 1 as a display
// step built it for text areas that no one sees (the exit batch on a hidden window): it goes through them
// only when they would change it. `last` replaced: the last display step's page is not shown, since a
// display that follows at once replaces it (the exit batch's next condition on a hidden window).
enum class LastPage { shown, replaced };
void save_pages(const std::vector<QPlainTextEdit*>& memos, int pages,
                const std::function<void(int page, const Page&)>& write,
                const std::function<Page()>& next_page, const std::optional<Page>& first = std::nullopt,
                LastPage last = LastPage::shown);

// Shows one page in the text areas of a paged report.
void show_page(const std::vector<QPlainTextEdit*>& memos, const Page& page);

} // namespace pitch
