// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ui_kit.h"

#include <QHeaderView>

#include "text/text_file.h"
#include "text/utf8.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QTreeView>
#include <algorithm>
#include <iterator>
#include <map>
#include <new>

namespace pitch {

SpeedUnit stored_speed_unit() {
    return program_settings().value(QStringLiteral("speed_unit")).toString() == QLatin1String("mph")
               ? SpeedUnit::mph
               : SpeedUnit::kmh;
}

void store_speed_unit(SpeedUnit unit) {
    program_settings().setValue(QStringLiteral("speed_unit"), unit == SpeedUnit::mph ? "mph" : "kmh");
}

namespace {

// The installed faces are asked for first: a face that is not installed (the Windows name) costs a
// fallback search through every font for each text measured before the one that is found.
QFont cjk_font(const QString& face, const QStringList& installed, int pixels) {
    QFont f;
    QStringList families = installed;
    families << face;
    f.setFamilies(families);
    f.setPixelSize(pixels);
    return f;
}

} // namespace

QFont ming_font(int pixels, bool bold) {
    QFont f = cjk_font(
        QStringLiteral("新細明體"),
        {QStringLiteral("AR PL UMing TW"), QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UKai TW")},
        pixels);
    f.setBold(bold);
    return f;
}

QFont kai_font(int pixels, bool italic) {
    QFont f = cjk_font(
        QStringLiteral("標楷體"),
        {QStringLiteral("AR PL UKai TW"), QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UMing TW")},
        pixels);
    f.setItalic(italic);
    return f;
}

QFont key_font(int pixels, bool bold) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QPushButton* make_button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

QLabel* make_label(QWidget* parent, const char* name, const char* caption) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QAction* make_item(QMenu* menu, const char* name, const char* caption, QAction* before) {
    auto* a = new QAction(QString::fromUtf8(caption), menu);
    a->setObjectName(QString::fromLatin1(name));
    menu->insertAction(before, a);
    return a;
}

QLabel* add_status_label(QStatusBar* bar, const char* name, bool permanent) {
    QLabel* l = make_label(bar, name, "");
    if (permanent)
        bar->addPermanentWidget(l, 1);
    else
        bar->addWidget(l, 1);
    return l;
}

QTableWidget* make_table(QWidget* parent, const char* name, const QStringList& headings, int pixels) {
    auto* t = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(headings);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setFont(ming_font(pixels));
    t->verticalHeader()->setFont(ming_font(pixels));
    return t;
}

DialogButtons add_ok_cancel(QDialog* dialog, QBoxLayout* layout) {
    const DialogButtons b{make_button(dialog, "Button_ok", "確定"),
                          make_button(dialog, "Button_cancel", "取消")};
    b.ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(b.ok);
    row->addWidget(b.cancel);
    layout->addLayout(row);
    QObject::connect(b.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

QPlainTextEdit* make_memo(QWidget* parent, const char* name) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromUtf8(name));
    memo->setFont(ming_font(16));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTabChangesFocus(true);
    return memo;
}

std::vector<std::string> memo_lines(const QPlainTextEdit* memo) {
    QStringList parts = memo->toPlainText().split(u'\n');
    if (parts.constLast().isEmpty())
        parts.removeLast();
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(parts.size()));
    for (const QString& part : parts)
        lines.push_back(part.toStdString());
    return lines;
}

void show_lines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines)
        text << qs(line);
    memo->setPlainText(text.join(u'\n'));
}

namespace {

// Whether the text area would alter a line: it holds a line break or separator, a character that the text
// area swaps for another (no-break space, frame marks), or, to be safe, any control, format or
// non-character code, a character outside the Basic Multilingual Plane, or bytes that are not UTF-8 (read
// as U+FFFD). Read straight from the UTF-8: a full game's pages are checked on every save.
bool altered_in_text_area(std::string_view line) {
    for (std::size_t i = 0; i < line.size();) {
        const Utf8Char d = decode_utf8(line.substr(i));
        // Not UTF-8, or four bytes (two UTF-16 units in the text area).
        if (d.size == 0 || d.size == 4)
            return true;
        const char32_t c = d.code;
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0xA0) || c == 0x2028 || c == 0x2029 ||
            (c >= 0xFDD0 && c <= 0xFDEF) || c == 0xFEFF || c >= 0xFFF9)
            return true;
        i += d.size;
    }
    return false;
}

} // namespace

bool shown_unchanged(const std::vector<std::string>& lines) {
    // A final line break ends the line before it rather than starting an empty one.
    if (!lines.empty() && lines.back().empty())
        return false;
    return std::none_of(lines.begin(), lines.end(), altered_in_text_area);
}

void show_page(const std::vector<QPlainTextEdit*>& memos, const Page& page) {
    for (std::size_t i = 0; i < memos.size(); ++i)
        show_lines(memos[i], page[i]);
}

void save_pages(const std::vector<QPlainTextEdit*>& memos, int pages,
                const std::function<void(int page, const Page&)>& write,
                const std::function<Page()>& next_page, const std::optional<Page>& first, LastPage last) {
    const auto show = [&memos](const Page& page) { show_page(memos, page); };
    const auto held = [&memos] {
        Page page;
        for (const QPlainTextEdit* memo : memos)
            page.push_back(memo_lines(memo));
        return page;
    };
    const auto unchanged = [](const Page& page) {
        return std::all_of(page.begin(), page.end(), shown_unchanged);
    };
    Page page;
    bool shown = !first || !unchanged(*first);
    if (shown) {
        if (first)
            show(*first);
        page = held();
    } else {
        page = *first;
    }
    for (int p = 1; p <= pages; ++p) {
        try {
            write(p, page);
        } catch (...) {
            if (!shown)
                show(page);
            throw;
        }
        page = next_page();
        if (p == pages) {
            if (last == LastPage::shown)
                show(page);
            return;
        }
        shown = !unchanged(page);
        if (shown) {
            show(page);
            page = held();
        }
    }
}

void show_message(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kAppTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

void show_error(QWidget* parent, const std::exception& e) {
    // An allocation that failed says so in words; its own text is the name of the exception type.
    const QString text = dynamic_cast<const std::bad_alloc*>(&e)
                             ? QStringLiteral("記憶體不足，這項操作沒有完成。")
                             : QString::fromUtf8(e.what());
    QMessageBox box(QMessageBox::Critical, kAppTitle, text, QMessageBox::Ok, parent);
    // A file that cannot be created keeps its text as the platform words it; why goes on the line below.
    if (const auto* cannot = dynamic_cast<const CannotCreateFile*>(&e))
        box.setInformativeText(QString::fromStdString(cannot->reason()));
    box.exec();
}

namespace {

class QuickDialogIcons : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        static constexpr StandardPixmap kDialogIcons[] = {SP_ArrowBack,
                                                          SP_ArrowForward,
                                                          SP_FileDialogToParent,
                                                          SP_FileDialogNewFolder,
                                                          SP_FileDialogListView,
                                                          SP_FileDialogDetailedView,
                                                          SP_DirIcon,
                                                          SP_DirHomeIcon,
                                                          SP_DirLinkIcon,
                                                          SP_FileIcon,
                                                          SP_FileLinkIcon,
                                                          SP_ComputerIcon,
                                                          SP_DriveHDIcon,
                                                          SP_DesktopIcon,
                                                          SP_TrashIcon,
                                                          SP_DriveNetIcon};
        if (std::find(std::begin(kDialogIcons), std::end(kDialogIcons), icon) == std::end(kDialogIcons))
            return QProxyStyle::standardIcon(icon, option, widget);
        QIcon& made = made_[icon];
        if (made.isNull())
            made = QIcon(baseStyle()->standardPixmap(icon, option, widget));
        return made;
    }

  private:
    mutable std::map<StandardPixmap, QIcon> made_;
};

// Icons for the save dialog that cost nothing per file: the stock provider decodes an image or asks the
// MIME database for every file in the folder, which made a folder of earlier reports slow to open. Here
// every folder shares one icon and every file another, made once.
class PlainIcons : public QAbstractFileIconProvider {
  public:
    QIcon icon(IconType type) const override { return stock_.icon(type); }
    QIcon icon(const QFileInfo& info) const override { return info.isDir() ? folder_ : file_; }
    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QStringLiteral("資料夾");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("檔案") : suffix + QStringLiteral(" 檔案");
    }

  private:
    QFileIconProvider stock_;
    const QIcon folder_ = stock_.icon(Folder);
    const QIcon file_ = stock_.icon(File);
};

// One for every dialog, made on first use and never destroyed, so that no dialog outlives it.
QAbstractFileIconProvider* plain_icons() {
    static auto* const icons = new PlainIcons;
    return icons;
}

// Every report's save dialog runs in one Qt file dialog, built when the first of them runs: building one
// costs more than a whole report window (its tool buttons decode their images), and one folder view
// follows the changes of a folder once, however many reports are saved there. It belongs to the window
// it last served, and is built again after that window is gone.
struct SharedDialog {
    QPointer<QFileDialog> dialog;
    QStringList all_files; // the filters of a new dialog, for a report that has none
};

SharedDialog& file_dialog(QWidget* window) {
    static SharedDialog shared;
    QPointer<QFileDialog>& dialog = shared.dialog;
    if (!dialog) {
        dialog = new QFileDialog(window);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // Qt's own dialog: the same on every desktop, and testable without a desktop session.
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog->setIconProvider(plain_icons());
        // A list of names: the detail view sizes its header from its headings' text at every show.
        dialog->setViewMode(QFileDialog::List);
        // Every row of the file list has the same height; without saying so the list measures the name of
        // every file in the folder each time the dialog opens or closes.
        for (auto* list : dialog->findChildren<QTreeView*>())
            list->setUniformRowHeights(true);
        shared.all_files = dialog->nameFilters();
    } else if (dialog->parentWidget() != window) {
        dialog->setParent(window, dialog->windowFlags());
    }
    return shared;
}

} // namespace

void use_quick_dialog_icons() {
    QApplication::setStyle(new QuickDialogIcons(QApplication::style()->name()));
}

SaveDialog::SaveDialog(QWidget* parent, const QString& designer_name, const QString& report,
                       const QString& file_name, const QString& filter)
    : QObject(parent), parent_(parent), report_(report), file_name_(file_name), filter_(filter) {
    setObjectName(designer_name);
}

SaveDialog::SharedProposal* SaveDialog::proposal_ = nullptr;

SaveDialog::SharedProposal::SharedProposal() : previous_(proposal_) {
    proposal_ = this;
}

SaveDialog::SharedProposal::~SharedProposal() {
    proposal_ = previous_;
}

QString SaveDialog::title() const {
    return QStringLiteral("儲存 ") + report_;
}

std::optional<std::string> SaveDialog::run() {
    SharedDialog& shared = file_dialog(parent_);
    QFileDialog* d = shared.dialog;
    // What this report's dialog shows: its name, title and filter, and the path it chose last time (an
    // empty name box the first time, not the name another report chose).
    d->setObjectName(objectName());
    d->setWindowTitle(title());
    d->setNameFilters(filter_.isEmpty() ? shared.all_files : QStringList{filter_});
    if (!directory_.isEmpty())
        d->setDirectory(directory_);
    const QString proposed = file_name_.isEmpty() && proposal_ ? proposal_->chosen_ : file_name_;
    if (!proposed.isEmpty())
        d->selectFile(proposed);
    else if (auto* name_box = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name_box->clear();
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty())
        return std::nullopt;
    file_name_ = d->selectedFiles().constFirst(); // proposed again next time
    if (proposal_)
        proposal_->chosen_ = file_name_;
    return file_name_.toStdString();
}

RadioGroup::RadioGroup(const QString& designer_name, const QString& caption, const QStringList& items,
                       int columns, QWidget* parent)
    : QGroupBox(caption, parent), grid_(new QGridLayout(this)),
      rows_((static_cast<int>(items.size()) + columns - 1) / columns) {
    setObjectName(designer_name);
    // Each column of items has a column for key marks to its right, empty (and so without width)
    // unless a key is shown.
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(designer_name + QStringLiteral("_item%1").arg(i));
        buttons_.addButton(b, i);
        grid_->addWidget(b, i % rows_, i / rows_ * 2);
    }
    setItemIndex(0);
}

void RadioGroup::setItemKey(int index, const QString& key, const QString& tooltip) {
    QAbstractButton* b = buttons_.button(index);
    if (!b)
        return;
    b->setToolTip(tooltip);
    // A group of several columns keeps its width, so the main window fits a small screen: its keys show
    // in the tooltips alone.
    if (rows_ < count())
        return;
    // A key marked again (the location keys follow the batter's side) replaces its mark.
    const QString name = b->objectName() + QStringLiteral("_key");
    auto* mark = findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
    if (!mark) {
        mark = new QLabel(this);
        mark->setObjectName(name);
        mark->setFont(key_font(std::max(9, QFontInfo(font()).pixelSize() * 3 / 4)));
        mark->setForegroundRole(QPalette::PlaceholderText);
        grid_->addWidget(mark, index % rows_, index / rows_ * 2 + 1);
    }
    mark->setText(key);
    mark->setToolTip(tooltip);
}

namespace {
QStringList items_of(const CodeGroup& codes) {
    QStringList items;
    for (std::string_view label : codes.items)
        items << qs(label);
    return items;
}
} // namespace

RadioGroup::RadioGroup(const CodeGroup& codes, QWidget* parent)
    : RadioGroup(qs(codes.name), qs(codes.caption), items_of(codes), codes.columns, parent) {}

void RadioGroup::setItemIndex(int index) {
    if (QAbstractButton* b = buttons_.button(index))
        b->setChecked(true);
}

QString RadioGroup::itemText(int index) const {
    QAbstractButton* b = buttons_.button(index);
    return b ? b->text() : QString();
}

QStringList ask_files(QWidget* parent, const FileQuestion& q) {
    QFileDialog dialog(parent, q.title);
    dialog.setObjectName(q.name);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(q.mode == QFileDialog::AnyFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(q.mode);
    if (q.mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    else
        dialog.setNameFilter(q.filter);
    if (!q.suffix.isEmpty())
        dialog.setDefaultSuffix(q.suffix);
    if (!q.proposed.isEmpty())
        dialog.selectFile(q.proposed);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString ask_file(QWidget* parent, const FileQuestion& question) {
    const QStringList picked = ask_files(parent, question);
    return picked.isEmpty() ? QString() : picked.constFirst();
}

QString with_suffix(const std::string& chosen, const QString& suffix) {
    QString name = QString::fromStdString(chosen);
    if (QFileInfo(name).suffix().isEmpty())
        name += u'.' + suffix;
    return name;
}

void save_png(const QPixmap& picture, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit())
        throw CannotCreateFile(path.toStdString());
}

} // namespace pitch
