/*
 * Runs the "soap" command, which calls one operation of the account or firmware web service and
 * prints its result as JSON. The operation is looked up by name in the chosen service description.
 * Its text arguments are converted to the declared int or text types. The WSDL location comes from
 * --wsdl if it is given, else from --server, else from the region choice made with the startup
 * settings. A SoapClient over an HTTP transport then builds the service's port type and invokes
 * the operation.
 */
#include "tools/kivoctl/Command.h"

#include "app/Pacer.h"
#include "app/ProgramFolder.h"
#include "app/SistemaSettings.h"
#include "cloud/HttpClient.h"
#include "cloud/ServerRegion.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "cloud/WebServiceError.h"
#include "cloud/hellowsdlPortType.h"
#include "cloud/kivoventrixPortType.h"

#include <iostream>

using namespace Qt::StringLiterals;

namespace {

// The WSDL location the program would use: the --server base, else the region choice
// with the settings' addresses (its trace lines go to stderr).
QString configuredWsdl(const CommandContext &context, HttpClient &http, bool firmware)
{
    // With --server, the location is built from that base. Otherwise chooseServerRegion probes the
    // settings' addresses through the shared HttpClient, pacing its attempts with a sleeping
    // pacer.
    const RegionSettings settings = regionSettingsOf(readStartupSettings());
    if (!context.serverBase.isEmpty())
        return firmware ? firmwareWsdlLocation(context.serverBase)
                        : accountWsdlLocation(context.serverBase, settings.bHomologacao);
    SleepingPacer pacer;
    const RegionChoice choice = chooseServerRegion(
        [&http](const QUrl &url) { return http.get(url); }, settings, pacer,
        [](const QString &line) { std::cerr << "trace: " << toStd(line) << "\n"; });
    return firmware ? choice.firmwareWsdl : choice.accountWsdl;
}

// Gives the usage line for an operation, e.g. an operation "Op" taking an int "a" and a string "b"
// gives "Op a:int b:text".
QString signature(const SoapOperation &operation)
{
    QStringList parameters;
    for (const SoapParameter &parameter : operation.parameters)
        parameters.append(QLatin1String(parameter.name) + u':' +
                          (parameter.type == SoapType::Int ? u"int"_s : u"text"_s));
    return QLatin1String(operation.name) + u' ' + parameters.join(u' ');
}

QVariantList convertArguments(const SoapOperation &operation, const QStringList &texts)
{
    // The argument count must match the declared parameters exactly. Otherwise the error shows the
    // operation's signature.
    if (texts.size() != qsizetype(operation.parameters.size()))
        throw CommandError("usage: " + toStd(signature(operation)));
    QVariantList args;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const SoapParameter &parameter = operation.parameters[size_t(i)];
        if (parameter.type == SoapType::String) {
            args.append(texts.at(i));
            continue;
        }
        bool ok = false;
        const int value = texts.at(i).toInt(&ok);
        // Int parameters must parse as integers, and the error quotes the text that failed.
        if (!ok)
            throw CommandError(std::string(parameter.name) + " needs an integer, not \"" +
                               toStd(texts.at(i)) + "\"");
        args.append(value);
    }
    return args;
}

// Calls one operation of the account or firmware service and prints its result.
int runSoap(CommandContext &context)
{
    setProgramFolder(context.programDir);
    QStringList args = context.args;
    QString wsdl;
    // --wsdl is recognised only as the very first argument after "soap".
    if (args.value(0) == u"--wsdl"_s) {
        if (args.size() < 2)
            throw CommandError("--wsdl needs a URL");
        wsdl = args.at(1);
        args = args.mid(2);
    }
    // The service name is compared in upper case, so "account" and "Account" both work.
    const QString serviceName = args.value(0).toUpper();
    if (args.size() < 2 || (serviceName != u"ACCOUNT"_s && serviceName != u"FIRMWARE"_s))
        throw CommandError("usage: soap [--wsdl URL] ACCOUNT|FIRMWARE OPERATION [ARG...]");
    const bool firmware = serviceName == u"FIRMWARE"_s;
    const SoapService &service = firmware ? firmwareService() : accountService();
    const SoapOperation *operation = service.find(args.at(1));
    if (!operation)
        throw CommandError(std::string(service.portTypeName) + " has no operation " +
                           toStd(args.at(1)));
    const QVariantList values = convertArguments(*operation, args.mid(2));

    // One HttpClient serves both the region probing and the SOAP transport.
    auto http = std::make_shared<HttpClient>();
    if (wsdl.isEmpty())
        wsdl = configuredWsdl(context, *http, firmware);
    SoapClient client(std::make_shared<HttpSoapTransport>(http));
    client.setWsdlLocation(wsdl);
    std::unique_ptr<SoapPortType> port;
    if (firmware)
        port = GethellowsdlPortType(true, {}, &client);
    else
        port = GetkivoventrixPortType(true, {}, &client);

    QVariant result;
    try {
        result = port->invoke(QLatin1String(operation->name), values);
    } catch (const WebServiceError &error) {
        throw CommandError(error.what());
    }
    nlohmann::ordered_json json;
    json["service"] = service.portTypeName;
    json["endpoint"] = toStd(port->endpoint());
    json["operation"] = operation->name;
    // The result is printed as a number or a string according to the operation's declared result
    // type.
    if (operation->result == SoapType::Int)
        json["result"] = result.toInt();
    else
        json["result"] = toStd(result.toString());
    printJson(json);
    return 0;
}

} // namespace

KIVOCTL_COMMAND(
    "soap", "call one web-service operation: soap [--wsdl URL] ACCOUNT|FIRMWARE OPERATION [ARG...]",
    runSoap);
