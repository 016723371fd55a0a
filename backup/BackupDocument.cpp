#include "backup/BackupDocument.h"

#include "backup/BackupSnapshot.h"

#include <nlohmann/json.hpp>

#include <string>

using Json = nlohmann::ordered_json;

namespace {

std::string text(const QString &value)
{
    return value.toStdString();
}

std::string text(int value)
{
    return std::to_string(value);
}

Json loadJson(const BackupLoad &l)
{
    Json j;
    j["id"] = text(l.id);
    j["device_id"] = text(l.dispositivos_id);
    j["room_id"] = text(l.ambientes_id);
    j["icon_id"] = text(l.icones_id);
    j["mac"] = text(l.mac);
    j["channel"] = text(l.canal);
    j["type"] = text(l.tipo);
    j["set_actuation"] = text(l.set_acionamento);
    j["set_monitoring"] = text(l.set_monitoramento);
    j["set_status"] = text(l.set_status);
    j["offset"] = text(l.offset);
    j["type_mvx_device"] = text(l.tipo_equipamento_mvx);
    j["range"] = text(l.range);
    j["dimming_speed"] = text(l.dimming_speed);
    return j;
}

Json deviceJson(const BackupDevice &d)
{
    Json j;
    j["id"] = text(d.id);
    j["ucl_id"] = text(d.user_central_local_id);
    j["icon_id"] = text(d.icones_id);
    j["name"] = text(d.nome);
    j["type"] = text(d.tipo);
    j["version"] = text(d.versao);
    j["mac"] = text(d.mac);
    Json loads = Json::array();
    for (const BackupLoad &load : d.lcargas)
        loads.push_back(loadJson(load));
    j["loads"] = std::move(loads);
    return j;
}

Json keypadJson(const BackupKeypad &k)
{
    Json j;
    j["id"] = text(k.id);
    j["ucl_id"] = text(k.user_central_local_id);
    j["icon_id"] = text(k.icones_id);
    j["name"] = text(k.nome);
    j["mac"] = text(k.mac);
    j["type"] = text(k.tipo);
    j["entries"] = text(k.entradas);
    j["version"] = text(k.versao);
    Json keys = Json::array();
    for (const BackupKeypadKey &key : k.lkeypadkeys) {
        Json kj;
        kj["id"] = text(key.id);
        kj["keypad_id"] = text(key.keypad_id);
        kj["key"] = text(key.key);
        kj["type"] = text(key.tipo);
        kj["function"] = text(key.funcao);
        kj["subfunction"] = text(key.subfuncao);
        keys.push_back(std::move(kj));
    }
    j["keypad_keys"] = std::move(keys);
    return j;
}

Json centralJson(const BackupCentral &c)
{
    Json j;
    j["id"] = text(c.id);
    j["icon_id"] = text(c.icones_id);
    j["mac"] = text(c.mac);
    j["name"] = text(c.nome);
    j["firmware_version"] = text(c.versao_firmware);
    j["order"] = text(c.ordem);
    Json devices = Json::array();
    for (const BackupDevice &device : c.ldispositivos)
        devices.push_back(deviceJson(device));
    j["devices"] = std::move(devices);
    Json keypads = Json::array();
    for (const BackupKeypad &keypad : c.lkeypads)
        keypads.push_back(keypadJson(keypad));
    j["keypads"] = std::move(keypads);
    return j;
}

Json sceneJson(const BackupScene &s)
{
    Json j;
    j["id"] = text(s.id);
    j["key"] = text(s.key);
    j["ucl_id"] = text(s.user_central_local_id);
    j["icon_id"] = text(s.icones_id);
    j["name"] = text(s.nome);
    j["scheduled"] = text(s.agendamento);
    j["minute"] = text(s.minuto);
    j["hour"] = text(s.hora);
    j["day"] = text(s.dia);
    j["week"] = text(s.semana);
    j["month"] = text(s.mes);
    j["user_id"] = text(s.user_id);
    Json steps = Json::array();
    for (const BackupSceneStep &step : s.lcenascargasblocos) {
        Json sj;
        sj["id"] = text(step.id);
        sj["scenario_id"] = text(step.cenas_id);
        sj["load_id"] = text(step.carga_ou_canal_id);
        sj["block_id"] = text(step.blocos_id);
        sj["value"] = text(step.valor);
        sj["subvalue"] = text(step.subvalor);
        sj["order"] = text(step.ordem);
        sj["ucl_id"] = text(step.user_central_local_id);
        steps.push_back(std::move(sj));
    }
    j["scenarios_loads"] = std::move(steps);
    return j;
}

} // namespace

QByteArray renderBackupDocument(const BackupSnapshot &s)
{
    const QDate date = s.savedAt.date();
    const QString savedAt = date.toString(QStringLiteral("yyyy")) + s.dateSeparator +
                            date.toString(QStringLiteral("MM")) + s.dateSeparator +
                            date.toString(QStringLiteral("dd"));

    Json j;
    j["saved_at"] = text(savedAt);
    j["generated_by"] = backupGeneratedBy;
    j["id"] = text(s.id);
    j["user"] = text(s.user);
    j["password"] = text(s.password);
    j["email"] = text(s.email);
    j["neighborhood"] = text(s.bairro);
    j["address"] = text(s.logradouro);
    j["country"] = text(s.pais);
    j["client"] = text(s.client);
    j["language"] = text(s.def_lang);
    Json boxes = Json::array();
    for (const BackupCentral &central : s.lcentrais)
        boxes.push_back(centralJson(central));
    j["boxes"] = std::move(boxes);
    Json scenes = Json::array();
    for (const BackupScene &scene : s.lcenastemp)
        scenes.push_back(sceneJson(scene));
    j["scenarios"] = std::move(scenes);
    Json links = Json::array();
    for (const BackupUserCentralLink &link : s.lusercentrallocals) {
        Json lj;
        lj["id"] = text(link.id);
        lj["user_id"] = text(link.user_id);
        lj["box_id"] = text(link.central_id);
        lj["local_id"] = text(link.local_id);
        links.push_back(std::move(lj));
    }
    j["user_central_locals"] = std::move(links);

    // QString gives valid UTF-8 (lone surrogates become replacement characters); the
    // replace handler is a guard so that rendering can never throw.
    const std::string line = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray::fromStdString(line) + "\r\n";
}
