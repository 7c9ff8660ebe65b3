#include "entry/name_box.h"

#include "entry/pitcher_name.h"
#include "ui/ui_kit.h"

#include <algorithm>

namespace pitch {

QString problem_of(const QString& name) {
    const std::optional<std::string> problem = name_problem(name.toStdString());
    return problem ? qs(*problem) : QString();
}

QValidator::State NameValidator::validate(QString& input, int& pos) const {
    while (input.endsWith(u'\n') || input.endsWith(u'\r'))
        input.chop(1);
    pos = std::min(pos, static_cast<int>(input.size()));
    const QString why = problem_of(input);
    if (why.isEmpty())
        return Acceptable;
    if (input == u"." || input == u"..")
        return Intermediate; // on the way to a name such as ".A"; "確定" refuses it as it stands
    refused_(why);
    return Invalid;
}

} // namespace pitch
