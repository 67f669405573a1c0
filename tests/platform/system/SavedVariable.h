#pragma once
// Keeps an environment variable as it was before a test, whatever the test sets.

#include <QByteArray>
#include <QtGlobal>

class SavedVariable {
public:
    explicit SavedVariable(const char* name)
        : FName(name), FWasSet(qEnvironmentVariableIsSet(name)), FValue(qgetenv(name))
    {
    }
    ~SavedVariable()
    {
        if (FWasSet) qputenv(FName, FValue);
        else qunsetenv(FName);
    }
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

private:
    const char* FName;
    bool FWasSet;
    QByteArray FValue;
};
