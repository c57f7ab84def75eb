#include "desktop/app/AboutDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Korvane Win"));
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    auto* texts = new QVBoxLayout;
    for (const char* text : {"Korvane Win", "Fancy-dan, all-singing, all-dancing Windows-ish",
                             "thingie to capture, display and analyze the data",
                             "from that fine Korvane head unit in your car.", "Version 2.04"})
        texts->addWidget(new QLabel(QString::fromLatin1(text), this));
    auto* ok = new QPushButton(QStringLiteral("Okey Dokey"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts);
    top->addWidget(ok, 0, Qt::AlignTop);
    setLayout(top);
}
