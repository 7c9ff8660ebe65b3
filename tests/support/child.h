// Controls found as a user's tools find them: by their designer name.
#pragma once

#include <QObject>
#include <QtGlobal>

namespace pitch::testing {

// The child of `parent` named `name`; the test program stops when there is none, naming it.
template <typename T> T* child(const QObject& parent, const char* name) {
    T* c = parent.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("%s has no %s", qPrintable(parent.objectName()), name);
    return c;
}

} // namespace pitch::testing
