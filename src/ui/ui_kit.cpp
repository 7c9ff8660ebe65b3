#include "ui/ui_kit.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>

#include <algorithm>

namespace pitch {
namespace {

QFont cjk_font(const QString& face, const QStringList& fallbacks, int pixels) {
    QFont f;
    QStringList families{face};
    families << fallbacks;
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

void show_message(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kAppTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

void show_error(QWidget* parent, const std::exception& e) {
    QMessageBox box(QMessageBox::Critical, kAppTitle, QString::fromUtf8(e.what()), QMessageBox::Ok, parent);
    box.exec();
}

SaveDialog::SaveDialog(QWidget* parent, const QString& designer_name, const QString& file_name,
                       const QString& filter)
    : QObject(parent), parent_(parent), file_name_(file_name), filter_(filter) {
    setObjectName(designer_name);
}

std::optional<std::string> SaveDialog::run() {
    QFileDialog dialog(parent_);
    dialog.setObjectName(objectName());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog: the same on every desktop, and testable without a desktop session.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!filter_.isEmpty())
        dialog.setNameFilter(filter_);
    if (!directory_.isEmpty())
        dialog.setDirectory(directory_);
    if (!file_name_.isEmpty())
        dialog.selectFile(file_name_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    file_name_ = dialog.selectedFiles().constFirst(); // proposed again next time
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
    auto* mark = new QLabel(key, this);
    mark->setObjectName(b->objectName() + QStringLiteral("_key"));
    mark->setFont(key_font(std::max(9, QFontInfo(font()).pixelSize() * 3 / 4)));
    mark->setForegroundRole(QPalette::PlaceholderText);
    mark->setToolTip(tooltip);
    grid_->addWidget(mark, index % rows_, index / rows_ * 2 + 1);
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

} // namespace pitch
