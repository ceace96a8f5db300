#pragma once

#include "core/util/keyed_list_model.h"
#include "core/util/screen_controller.h"

#include <QtQml/qqml.h>

namespace brindle {

// The base classes every screen's controller and list share, told to the QML tools (core knows no
// QML): a screen can then call `start()` and read a list's `count` with its types known.
struct ScreenControllerForQml {
    Q_GADGET
    QML_FOREIGN(brindle::ScreenController)
    QML_ANONYMOUS
};

struct KeyedListModelForQml {
    Q_GADGET
    QML_FOREIGN(brindle::KeyedListModelBase)
    QML_ANONYMOUS
};

} // namespace brindle
