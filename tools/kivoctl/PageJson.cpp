/*
 * Serialises a central with its devices, their loads and its blasters, and a camera, into ordered
 * JSON objects whose keys follow the model's field names, so member order in the output is fixed.
 * centralJson nests deviceJson for each device. Fields passed through toStd are converted to
 * std::string, and the others are handed to the JSON library as they are.
 */
#include "tools/kivoctl/PageJson.h"

#include "model/EstruturaDeDados.h"
#include "tools/kivoctl/Command.h"

nlohmann::ordered_json deviceJson(const TDispositivos &device)
{
    // Starts as an explicit array so that a device with no loads gives [] rather than null.
    nlohmann::ordered_json loads = nlohmann::ordered_json::array();
    for (const TCargas *load : device.lcargas) {
        loads.push_back({{"id", load->id},
                         {"nome", toStd(load->nome)},
                         {"canal", load->canal},
                         {"tipo", load->tipo},
                         {"icones_id", load->icones_id},
                         {"set_acionamento", load->set_acionamento},
                         {"set_monitoramento", load->set_monitoramento},
                         {"set_status", load->set_status}});
    }
    // The keys print in this order, since ordered_json keeps insertion order.
    return {{"id", device.id},
            {"user_central_local_id", device.user_central_local_id},
            {"icones_id", device.icones_id},
            {"nome", toStd(device.nome)},
            {"tipo", device.tipo},
            {"versao", toStd(device.versao)},
            {"mac", device.mac},
            {"lcargas", loads}};
}

nlohmann::ordered_json centralJson(const TCentral &central)
{
    // Both lists are explicit arrays for the same reason, so an empty central still shows
    // ldispositivos and liavs as [].
    nlohmann::ordered_json devices = nlohmann::ordered_json::array();
    for (const TDispositivos *device : central.ldispositivos)
        devices.push_back(deviceJson(*device));
    nlohmann::ordered_json blasters = nlohmann::ordered_json::array();
    for (const Tiavs *blaster : central.liavs) {
        blasters.push_back({{"id", blaster->id},
                            {"mac", blaster->mac},
                            {"modelo", blaster->modelo},
                            {"nome", toStd(blaster->nome)}});
    }
    return {{"id", central.id},
            {"icones_id", central.icones_id},
            {"indice", central.indice},
            {"mac", toStd(central.mac)},
            {"nome", toStd(central.nome)},
            {"versao_firmware", toStd(central.versao_firmware)},
            {"IP", toStd(central.IP)},
            {"ativo", central.ativo},
            {"ordem", central.ordem},
            {"ldispositivos", devices},
            {"liavs", blasters}};
}

nlohmann::ordered_json cameraJson(const TCameraJSONRecognized &camera)
{
    // The network fields come from the camera's NetWorkNetCommon part but are flattened into the
    // camera's own object.
    const TCameraJSONNetWorkNetCommon &net = camera.NetWorkNetCommon;
    return {{"id", camera.id},
            {"UserCentralLocal", camera.UserCentralLocal},
            {"NomeApresentacao", toStd(camera.NomeApresentacao)},
            {"Name", toStd(camera.Name)},
            {"IconesID", camera.IconesID},
            {"TipoCamera", camera.TipoCamera},
            {"mac", toStd(net.mac)},
            {"HostIP", toStd(net.HostIP)},
            {"GateWay", toStd(net.GateWay)},
            {"Submask", toStd(net.Submask)},
            {"TCPPort", net.TCPPort},
            {"UDPPort", net.UDPPort},
            {"User", toStd(camera.User)},
            {"URL", toStd(camera.URL)}};
}
