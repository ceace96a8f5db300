#pragma once

#include <QObject>

namespace brindle {

// A pushed page's controller. Its page starts it when it shows and closes it when it goes; once
// closed, what its state machines still answer changes nothing and shows no message, so a page
// that is gone never raises a bar over another one. Subclasses name it in full
// (`brindle::ScreenController`): the QML tools read a base class as it is written.
class ScreenController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isShown() const { return m_shown; }

    // The page has shown: it asks for what it shows.
    Q_INVOKABLE void start()
    {
        if (m_shown)
            return;
        m_shown = true;
        onStart();
    }
    // The page has gone.
    Q_INVOKABLE void close()
    {
        if (!m_shown)
            return;
        m_shown = false;
        onClose();
    }

protected:
    virtual void onStart() {}
    virtual void onClose() {}

private:
    bool m_shown = false;
};

} // namespace brindle
