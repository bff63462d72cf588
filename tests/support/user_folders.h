// The user's data and configuration folders and the program-interface socket's folder
// (XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR) in a folder of the test's own while it
// lives; then each variable is as it was, unset when it was unset, so that no later test
// of the program writes into a folder that is gone.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace testsupport {

class UserFoldersIn {
public:
    explicit UserFoldersIn(const QString& folder)
    {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            if (qEnvironmentVariableIsSet(kVariables[i])) saved_[i] = qgetenv(kVariables[i]);
            qputenv(kVariables[i], folder.toUtf8());
        }
    }
    ~UserFoldersIn()
    {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            if (saved_[i])
                qputenv(kVariables[i], *saved_[i]);
            else
                qunsetenv(kVariables[i]);
        }
    }
    UserFoldersIn(const UserFoldersIn&) = delete;
    UserFoldersIn& operator=(const UserFoldersIn&) = delete;

private:
    static constexpr std::array<const char*, 3> kVariables = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"};
    std::array<std::optional<QByteArray>, kVariables.size()> saved_;
};

}  // namespace testsupport
