#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include "platform/desktop/boxes.h"
#include "platform/system/key_store.h"
#include "tests/support/scratch_folder.h"
#include "viewer/shell/application.h"
#include "viewer/shell/frames/main_frame.h"

namespace test {

/// The button with this text, or the field with this label; the text is without its '&'.
template <class Control = QAbstractButton>
Control& control(const QWidget& dialog, const QString& text) {
    for (QWidget* part : dialog.findChildren<QWidget*>()) {
        if (!part->isVisible() || part->property("text").toString().remove('&') != text) continue;
        const auto* label = qobject_cast<QLabel*>(part);
        if (auto* found = dynamic_cast<Control*>(label ? label->buddy() : part)) return *found;
    }
    throw std::runtime_error("no control " + text.toStdString());
}

inline void click(const QWidget& dialog, const QString& text) {
    QTest::keyClick(&control(dialog, text), Qt::Key_Space);
}

/// A viewer with a fresh profile and its main frame, but with no engine.
class ShellTest : public testing::Test {
protected:
    void SetUp() override {
        // The programs that a test starts read the profile from its file, not from this process.
        platform::KeyStore::user().removeKey("Software");
        ASSERT_FALSE(platform::KeyStore::user().flush());
        m_previousHandler = platform::setMessageHandler([this](const platform::Message& message) {
            messages.push_back(message.text);
            return answer;
        });
        restart();
    }

    void TearDown() override {
        if (app) app->ExitInstance();
        app.reset();
        desktop::setDialogDriver({});
        platform::setMessageHandler(m_previousHandler);
    }

    virtual void start() {
        app->LoadSettings();
        app->CreateMainFrame();
        frame().RestoreWindowPlacement(kShowNormal);
    }

    /// Ends the viewer as the user would, and starts another.
    void restart() {
        if (app && app->mainFrame()) frame().close();
        if (app) app->ExitInstance();
        app.reset();
        app = std::make_unique<CQvApp>();
        start();
    }

    CMainFrame& frame() const { return static_cast<CMainFrame&>(*app->mainFrame()); }

    /// Runs a command, and lets `user` work the dialogs that it opens.
    bool run(cmd::Id id, desktop::DialogDriver user = {}) {
        desktop::setDialogDriver(std::move(user));
        const bool hasRun = frame().SendCommand(id);
        desktop::setDialogDriver({});
        return hasRun;
    }

    ScratchFolder folder;
    std::unique_ptr<CQvApp> app;
    std::vector<std::string> messages;
    platform::Answer answer = platform::Answer::Ok;  ///< to every question

private:
    platform::MessageHandler m_previousHandler;
};

/// The viewer after its whole start-up, ready to open files.
class ViewerTest : public ShellTest {
protected:
    void start() override { ASSERT_TRUE(app->InitInstance({})); }
};

}  // namespace test
