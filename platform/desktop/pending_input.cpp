/*
 * Asks the X server which keys and buttons are down and how large the focus window is, and reports
 * what differs from what Qt has delivered. `DeliveredKeys` follows the delivered keys through an
 * event filter, while Qt itself knows the buttons and the size. `pendingInput` keeps two static
 * times to limit the trips to the server, and belongs on the GUI thread. A test probe, if set,
 * replaces all of this.
 */
#include "platform/desktop/pending_input.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <utility>

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

/// Shorter than any stroke of a key, and long beside the trip to the server.
constexpr auto kProbeInterval = std::chrono::milliseconds(20);

constexpr std::size_t kKeyCodeCount = 256;
constexpr std::size_t kEscapeCode = 9;
constexpr std::size_t kNavigationCodes[] = {82, 86, 111, 113, 114, 116};

InputProbe testProbe;

template <class Reply>
auto owned(Reply* reply) {
    // xcb allocates a reply with malloc and leaves it to the caller to free; a failed request
    // gives null.
    return std::unique_ptr<Reply, decltype(&std::free)>(reply, &std::free);
}

/// Knows the keys whose press has been delivered, so that one held down is not taken for new.
class DeliveredKeys : public QObject {
public:
    static const DeliveredKeys& instance() {
        // The application owns the filter. This pointer turns null when the filter goes, so a
        // later application gets a new one.
        static QPointer<DeliveredKeys> keys;
        if (!keys) keys = new DeliveredKeys;
        return *keys;
    }

    bool isDown(std::size_t code) const { return m_down[code]; }

private:
    DeliveredKeys() : QObject(qGuiApp) { qGuiApp->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        // A key released while another program is active is not seen here, and would still be
        // taken for down.
        if (type == QEvent::ApplicationStateChange) m_down.reset();
        // A key that a shortcut takes may arrive as ShortcutOverride only, without a KeyPress.
        if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride ||
            type == QEvent::KeyRelease) {
            const std::size_t code = static_cast<QKeyEvent*>(event)->nativeScanCode();
            if (code < kKeyCodeCount) m_down[code] = type != QEvent::KeyRelease;
        }
        return false;
    }

    std::bitset<kKeyCodeCount> m_down;
};

void probeKeys(xcb_connection_t* server, PendingInput& input) {
    const auto keymap = owned(xcb_query_keymap_reply(server, xcb_query_keymap(server), nullptr));
    if (!keymap) return;
    for (std::size_t code = 0; code < kKeyCodeCount; ++code) {
        // Code 9 is bit 1 of byte 1, from 9 % 8 and 9 / 8.
        const bool isDown = keymap->keys[code / 8] >> code % 8 & 1;
        if (!isDown || DeliveredKeys::instance().isDown(code)) continue;
        if (code == kEscapeCode) {
            input.escape = true;
        } else if (std::ranges::count(kNavigationCodes, code)) {
            input.navigationKey = true;
        } else {
            input.otherKey = true;
        }
    }
}

void probeWindow(xcb_connection_t* server, const QWindow& window, PendingInput& input) {
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto pointer =
        owned(xcb_query_pointer_reply(server, xcb_query_pointer(server, id), nullptr));
    const auto shape = owned(xcb_get_geometry_reply(server, xcb_get_geometry(server, id), nullptr));
    if (!pointer || !shape) return;

    const QSize size(shape->width, shape->height);
    const QSize change = size / window.devicePixelRatio() - window.size();
    // One unit of slack absorbs rounding: 1501 pixels at a ratio of 1.5 become 1001, against a
    // window of 1000.
    input.resize = std::abs(change.width()) > 1 || std::abs(change.height()) > 1;

    // A press outside the window is not meant for it; a resize found above is still reported.
    if (!QRect({}, size).contains(pointer->win_x, pointer->win_y)) return;
    const Qt::MouseButtons delivered = QGuiApplication::mouseButtons();
    input.leftButton = (pointer->mask & XCB_BUTTON_MASK_1) && !(delivered & Qt::LeftButton);
    input.rightButton = (pointer->mask & XCB_BUTTON_MASK_3) && !(delivered & Qt::RightButton);
}

}  // namespace

PendingInput pendingInput() {
    if (testProbe) return testProbe();

    // The first call after a pause only starts the clock: a short draw is never interrupted.
    static Clock::time_point lastCall;
    static Clock::time_point lastProbe;
    const Clock::time_point now = Clock::now();
    // With calls every 5 ms the first probe comes after 20 ms. A gap of more than 200 ms between
    // calls restarts that wait.
    if (now - std::exchange(lastCall, now) > 10 * kProbeInterval) lastProbe = now;
    if (!qGuiApp) return {};
    // Must come before the early return below: the filter knows only the keys it has seen since it
    // was installed.
    DeliveredKeys::instance();
    if (now - lastProbe < kProbeInterval) return {};
    lastProbe = now;

    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QWindow* window = QGuiApplication::focusWindow();
    PendingInput input;
    // The offscreen platform may answer an interface without a connection.
    if (!x11 || !x11->connection() || !window) return input;
    probeKeys(x11->connection(), input);
    probeWindow(x11->connection(), *window, input);
    return input;
}

InputProbe setInputProbe(InputProbe probe) {
    return std::exchange(testProbe, std::move(probe));
}

}  // namespace desktop
