#pragma once
// What the control tests share: message boxes answered and recorded, a shown and active window
// to hold the controls (focus moves need one), and a local client dataset.

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/runtime/SysUtils.h"
#include "platform/ui/TApplication.h"

#include "support/QtPrinters.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

class UiTest : public ::testing::Test {
protected:
    // Before the derived fixtures' widgets are made.
    UiTest() { TApplication::EnsureQtApplication(); }

    void SetUp() override
    {
        FormatSettings().DecimalSeparator = u'.';
        FormatSettings().ThousandSeparator = u',';
        Application->OnMessageDlg = [this](const QString& message, TMsgDlgType, const TMsgDlgButtons&) {
            shown.append(message);
            return mrOk;
        };
    }
    void TearDown() override { Application->OnMessageDlg = nullptr; }

    // Shows the window and makes it the active one, so that focus moves as a user's would.
    static void Activate(QWidget& window)
    {
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }

    QStringList shown;  // messages of the boxes shown, in order
};
