// SPDX-License-Identifier: GPL-3.0-or-later
// Reaching a window's controls as a user or an accessibility tool does: by their designer names.
#pragma once

#include <QObject>
#include <QtGlobal>

namespace pitch::testing {

// The descendant of `parent` of type T named `name`; ends the test program with the name when there is
// none, so that a renamed control fails at once rather than as a null pointer further on.
template <typename T> T* child(const QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromUtf8(name));
    if (!found)
        qFatal("%s has no %s named %s", qPrintable(parent.objectName()), T::staticMetaObject.className(),
               name);
    return found;
}

} // namespace pitch::testing
