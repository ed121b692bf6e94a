#pragma once
// A main window over a small SQLite POS database, with a tray that can be
// told to exist or not, recorded timed messages and a recorded program end.

#include "foundation/globals.h"
#include "platform/spool/folderspooler.h"
#include "posdb.h"
#include "qtprint.h"
#include "service/mainwindow.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace kp::service {

class FakeTray final : public TrayIcon {
public:
    explicit FakeTray(bool available) : available_(available) {}
    bool available() const override { return available_; }
    void add(const QIcon&, const QString& t) override {
        shown_ = true;
        tip = t;
    }
    void remove() override { shown_ = false; }
    bool shown() const override { return shown_; }
    QString tip;

private:
    bool available_;
    bool shown_ = false;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes section "PARAM" of the settings file.
    void ini(const QString& body);
    void kitchenPort(const QString& port, const QString& type, const QString& printer);
    // A window, loaded (Form_Load) and shown as start-up shows it.
    std::unique_ptr<MainWindow> openWindow(bool trayAvailable = false);
    QString log() const;

    test::TestEnv env;
    std::unique_ptr<test::PosDb> db;
    QString programFolder;
    std::unique_ptr<spool::FolderSpooler> printers;
    FakeTray* tray = nullptr;
    std::vector<std::pair<QString, int>> timedMessages;
    std::function<void()> duringTimedMessage;
    std::vector<int> quits;
    std::function<QString(const QString&, QString&, QString&)> printerReport;
};

}  // namespace kp::service
