#pragma once

#include <QString>

// What the pages show in answer to the centrals' texts. The main window implements it;
// every call runs on the main thread. A page that is not built yet ignores its calls.
class CentralAnswerView
{
public:
    virtual ~CentralAnswerView() = default;

    // Whether the devices page waits for a device to press its button.
    virtual bool deviceWaitDialogOpen() const { return false; }
    virtual void addNewDispositivo(int ID, const QString &V, int MAC) {}
    // A replacement waits for the new device (TMainKivo::bSubstituicao).
    virtual void SubstituirDispositivos(int ID, int MAC, int V) {}
    // Shows or hides the devices page's button that adds radio motors.
    virtual void setRadioMotorAddVisible(bool visible) {}
    virtual void closeIrLearningWait() {}
    // The status line of the delete-all-IR dialog: success or failure text.
    virtual void showDeleteAllIrStatus(bool ok) {}
};
