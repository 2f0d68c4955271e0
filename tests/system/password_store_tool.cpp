// Sets the open-program password and the login marker in a settings folder, as the password
// window and the settings window would: password_store_tool FOLDER PASSWORD
#include "core/PasswordStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: password_store_tool FOLDER PASSWORD\n", stderr);
        return 2;
    }
    tavrin::PasswordStore store(arguments[1] + u'/' + tavrin::PasswordStore::fileName());
    QString reason;
    if (!store.load() || !store.savePassword(arguments[2], &reason) || !store.setLoginMarker(true, &reason)) {
        std::fputs(qPrintable(store.refusal() + reason + u'\n'), stderr);
        return 1;
    }
    return 0;
}
