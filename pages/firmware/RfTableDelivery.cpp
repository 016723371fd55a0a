#include "pages/firmware/RfTableDelivery.h"

#include "app/Pacer.h"
#include "lan/CentralCommands.h"
#include "lan/LanCentralLink.h"
#include "lan/Main_Form.h"
#include "model/EstruturaDeDados.h"
#include "pages/firmware/FirmwareUpdateWorkflow.h"

#include <QPointer>

namespace {
constexpr int kAfterTableMs = 3000;
} // namespace

void installRfTableDelivery(LanCentralLink &link, TMainKivo &kivo, FirmwareUpdateWorkflow &workflow,
                            Pacer &connectionPacer)
{
    link.SendTabelaRX = [&kivo, &workflow, &connectionPacer,
                         target = QPointer<LanCentralLink>(&link)](TCentral *central) {
        const QString ip = central->IP;
        kivo.DirectTCPBufferMessage(ip, workflow.byteSend().get());
        kivo.DirectTCPMessage(ip, CentralCommands::exitConfig());
        connectionPacer.wait(kAfterTableMs);
        if (target)
            QMetaObject::invokeMethod(
                target.data(), [central] { FirmwareUpdateWorkflow::rfTableSent(central); },
                Qt::QueuedConnection);
    };
}
