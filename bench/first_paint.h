// Hoopforge: the moment a watched window first paints, for the start-up benchmarks

#pragma once

#include <cstdio>
#include <ctime>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

// Prints the monotonic clock in nanoseconds when the watched window first
// paints, then quits: the start-up benchmark reads it against the moment it
// started the process.
class first_paint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                timespec now {};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};
