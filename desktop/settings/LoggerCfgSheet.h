#pragma once
// The application settings sheet "Korvane Win Settings": the pages Views, Notes, Communications
// and Miscellaneous over the settings in memory. OK stores the pages that were shown; Cancel
// and pages never shown store nothing. The settings reach the profile only at exit.
#include <QDialog>

class CLoggerCfg;
class QWidget;

// Shows the sheet modally (through the dialog hook); QDialog::Accepted after OK.
int RunLoggerCfgSheet(CLoggerCfg& cfg, QWidget* parent);
