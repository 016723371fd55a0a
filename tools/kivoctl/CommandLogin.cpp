#include "tools/kivoctl/CommandLogin.h"

#include "app/ProgramFolder.h"
#include "app/SistemaSettings.h"
#include "model/EstruturaDeDados.h"
#include "tools/kivoctl/Command.h"

std::unique_ptr<AccountLogin> makeCommandLogin(SoapClient &client, UserInteraction &ui,
                                               Session &session, const StartupSettings &settings,
                                               LoginView &credentials, TraceFunction trace)
{
    LoginServices services;
    services.HTTPRIO1 = &client;
    services.ui = &ui;
    services.trace = std::move(trace);
    services.programFolder = programFolder();
    services.software_type = settings.sistema;
    services.language = settings.lang;
    services.cloudConnections = settings.cloud_connections;
    return std::make_unique<AccountLogin>(services, credentials, session);
}

TCentral &requireCentral(const TBancoDados &db, const QString &mac)
{
    for (TCentral *central : db.lcentrais) {
        if (central->mac.compare(mac, Qt::CaseInsensitive) == 0)
            return *central;
    }
    throw CommandError("the account has no central with MAC " + toStd(mac));
}
