// SPDX-License-Identifier: GPL-3.0-or-later
// The application's control names: every control carries its name as
// objectName; the elements of a control array share one name and carry their
// element number in the "Index" property.
#pragma once

#include <QObject>
#include <QString>

namespace moneta {

/// object, named name.
template <typename Object>
Object* Named(Object* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

/// object as element index of the control array name.
template <typename Object>
Object* Indexed(Object* object, const char* name, int index) {
    object->setObjectName(QString::fromLatin1(name));
    object->setProperty("Index", index);
    return object;
}

}  // namespace moneta
