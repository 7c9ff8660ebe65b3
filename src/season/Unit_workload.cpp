#include "season/Unit_workload.h"

#include "season/rest_settings.h"
#include "season/workload.h"
#include "ui/ui_kit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace pitch {

QDateEdit* make_date_edit(QWidget* parent, const char* name, const QDate& date) {
    auto* e = new QDateEdit(date, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    return e;
}

TForm_workload::TForm_workload(QWidget* parent)
    : QDialog(parent), DateEdit_day(make_date_edit(this, "DateEdit_day", QDate::currentDate())),
      TableWidget_workload(make_table(this, "TableWidget_workload",
                                      {QStringLiteral("投手"), QStringLiteral("最後出賽日"),
                                       QStringLiteral("當日球數"), QStringLiteral("需休息天數"),
                                       QStringLiteral("可出賽日"), QStringLiteral("當日可否出賽")},
                                      16)),
      Label_rules(new QLabel(this)), Button_close(make_button(this, "Button_close", "關閉")) {
    setObjectName(QStringLiteral("Form_workload"));
    setWindowTitle(QStringLiteral("投手工作量"));
    setFont(ming_font(16));
    TableWidget_workload->verticalHeader()->hide();
    TableWidget_workload->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Label_rules->setObjectName(QStringLiteral("Label_rules"));
    Label_rules->setText(
        QStringLiteral("休息天數依各層級的休息規則（功能表 → 休息規則…）。紅字：當日不可出賽。"));
    Label_rules->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("日期"), this));
    top->addWidget(DateEdit_day);
    top->addStretch();
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(TableWidget_workload, 1);
    all->addWidget(Label_rules);
    all->addWidget(Button_close, 0, Qt::AlignRight);
    connect(Button_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(DateEdit_day, &QDateEdit::dateChanged, this, [this] { guarded(this, [this] { FormShow(); }); });
    resize(820, 520);
}

void TForm_workload::set_source(std::function<std::vector<PitcherDay>(const std::string&)> days) {
    days_ = std::move(days);
    if (isVisible())
        FormShow();
}

// Built afresh at each showing: games may have entered the library since.
void TForm_workload::showEvent(QShowEvent* event) {
    guarded(this, [this] { FormShow(); });
    QDialog::showEvent(event);
}

void TForm_workload::FormShow() {
    const std::string date = DateEdit_day->date().toString(Qt::ISODate).toStdString();
    const std::vector<WorkloadRow> rows =
        days_ ? workload(days_(date), date, RulesChoice(stored_rest_settings())) : std::vector<WorkloadRow>{};
    TableWidget_workload->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const WorkloadRow& r = rows[static_cast<std::size_t>(i)];
        const QString cells[] = {qs(r.pitcher),
                                 qs(r.last_date),
                                 QString::number(r.last_day_pitches),
                                 QString::number(r.rest_days),
                                 qs(r.eligible_on),
                                 r.may_pitch ? QStringLiteral("可") : QStringLiteral("不可")};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (!r.may_pitch)
                item->setForeground(QColor(0xc0, 0, 0));
            TableWidget_workload->setItem(i, c, item);
        }
    }
}

} // namespace pitch
