#pragma once
#include <QEvent>

// Posted once at start-up; when delivered, the scene is unlocked and started.
class UserEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = QEvent::User; // 1000
    static constexpr int kStartCode = 2177;
    explicit UserEvent(int code_) : QEvent(kType), code(code_) {}
    int code;
};
