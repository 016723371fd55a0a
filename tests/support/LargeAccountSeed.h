/*
 * Builds, from the demo seed's catalogues, the JSON seed of a large cloud simulator account, laid
 * out as {"tables": {...}} like the demo file. One pass over the centrals appends rows to each
 * table, with global counters giving each row a running id, so ids are unique across the whole
 * account. Per-central rows point back to their central through user_central_local_id, which is
 * the central's number. Scene steps point at loads of their own central by way of the first load
 * id recorded for it.
 */
#pragma once

// A large generated account for the cloud simulator: one user ("bench", password
// "bench1234") with 50 centrals and 1,000 devices, for the benchmarks and for the tests
// that need an account of that size. Header only: the benchmarks and the tests share it.

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>

namespace large_account {

// Centrals get ids 1 to 50, and each central's user_central_local_id and IR blaster id equal its
// number.
inline constexpr int centralCount = 50;
inline constexpr int devicesPerCentral = 20; // 1000 devices in all
// 200 scenes in all, with 1,200 steps at six steps each.
inline constexpr int scenesPerCentral = 4;
inline constexpr int stepsPerScene = 6;
// 150 remote controls and 1,500 codes in all.
inline constexpr int irChannelsPerCentral = 3;
inline constexpr int irCodesPerChannel = 10;
// The address a central's own IR blaster has (the radio transmitter has 1).
inline constexpr int builtInIrBlasterAddress = 2;

// The large account: one user with 50 centrals; per central 20 devices (an IR blaster,
// an access interface, keypad dimmers, plugs, finders and micro-modules) with two loads
// each (plugs and finders also a monitoring channel), keypads with keys, user codes,
// scenes with steps and schedules, and an IR blaster with remote controls and codes.
// Catalogues and parameters come from the demo seed.
inline nlohmann::ordered_json largeSeed(const std::string &demoSeedPath)
{
    // When the file cannot be opened the stream is empty, and json::parse then throws.
    std::ifstream demoFile(demoSeedPath);
    using json = nlohmann::ordered_json;
    const json demo = json::parse(demoFile);
    // Starts as null; each push_back below turns a missing table into an array on its first row.
    json tables;
    tables["icones"] = demo["tables"]["icones"];
    tables["gerador"] = demo["tables"]["gerador"];
    tables["parametros"] = demo["tables"]["parametros"];
    tables["usuarios"] = json::array({{{"id", 1},
                                       {"nome", "bench"},
                                       {"password", "bench1234"},
                                       {"email", "bench@kivo.example"},
                                       {"client", 1}}});
    // Running ids across every central, so central 2's first load is 41 after central 1's 40.
    int deviceId = 0, loadId = 0, monitorId = 0, keypadId = 0, keyId = 0, passwordId = 0;
    int sceneId = 0, stepId = 0, channelId = 0, codeId = 0;
    // Device d takes kinds[d % 10], so each central repeats this pattern twice, and its first
    // device has the kind listed first.
    const int kinds[] = {4, 12, 2, 2, 1, 1, 1, 9, 9, 24};
    // One code string is shared by every IR code row.
    const std::string code = "0000 006D 0022 0002 0155 00AA 003F 0015 0069 003F 0015 0069 "
                             "003F 0015 0069 003F 0015 0069 0F6F";
    for (int c = 1; c <= centralCount; ++c) {
        char mac[32];
        // The number is split into two hex bytes: central 50 gets "00-AA-00-00-00-32".
        std::snprintf(mac, sizeof mac, "00-AA-00-00-%02X-%02X", c / 256, c % 256);
        tables["centrais"].push_back({{"id", c},
                                      {"icones_id", 1},
                                      {"indice", c},
                                      {"mac", mac},
                                      {"nome", "Central " + std::to_string(c)},
                                      {"versao_firmware", "V2.01"},
                                      {"ordem", c}});
        // Links user 1 to central c through row id c, which the central's other rows use as
        // user_central_local_id.
        tables["users_centrals_locals"].push_back(
            {{"id", c}, {"user_id", 1}, {"central_id", c}, {"local_id", 1}});
        // Holds the id of the central's first load; every later load of the central has a higher
        // id.
        int firstLoad = 0;
        for (int d = 0; d < devicesPerCentral; ++d) {
            const int tipo = kinds[d % 10];
            const int id = ++deviceId;
            // Address 1 is the radio transmitter's; the first device, the IR blaster, takes
            // the address of a central's own IR blaster and the others follow it.
            const int address = builtInIrBlasterAddress + d;
            tables["dispositivos"].push_back({{"id", id},
                                              {"user_central_local_id", c},
                                              {"icones_id", 3},
                                              {"nome", "Device " + std::to_string(id)},
                                              {"tipo", tipo},
                                              {"versao", tipo == 4 ? "2" : "1"},
                                              {"mac", address},
                                              {"reconhecido", 1},
                                              {"monitoramento", tipo == 1 || tipo == 9}});
            // Two loads per device on channels 1 and 2, so each central has 40 loads and the
            // account 2,000.
            for (int l = 1; l <= 2; ++l) {
                tables["cargas"].push_back({{"id", ++loadId},
                                            {"dispositivos_id", id},
                                            {"icones_id", 605},
                                            {"mac", address},
                                            {"canal", l},
                                            {"tipo", tipo},
                                            {"nome", "Load " + std::to_string(loadId)},
                                            {"editavel", 1},
                                            {"set_acionamento", 1},
                                            {"set_status", 1},
                                            {"offset", 254},
                                            {"dimming_speed", -1}});
                // Records the first load of the central's first device and is not changed after
                // that.
                if (firstLoad == 0)
                    firstLoad = loadId;
            }
            // Devices with kind 1 or 9 also get a monitoring row, which is five of every ten
            // devices, so ten per central.
            if (tipo == 1 || tipo == 9)
                tables["cargas_monitoramento"].push_back({{"id", ++monitorId},
                                                          {"dispositivos_id", id},
                                                          {"icones_id", 25},
                                                          {"mac", address},
                                                          {"canal", 1},
                                                          {"tipo", tipo},
                                                          {"nome", "Monitor"}});
            // Kinds 2 and 12 become keypads: per central four of kind 2 and two of kind 12, ids
            // counted over the account.
            if (tipo == 2 || tipo == 12) {
                const int keypad = ++keypadId;
                tables["keypads"].push_back({{"id", keypad},
                                             {"user_central_local_id", c},
                                             {"icones_id", 4},
                                             {"nome", "Keypad " + std::to_string(keypad)},
                                             {"mac", address},
                                             {"versao", "1"},
                                             {"tipo", tipo},
                                             {"entradas", 4}});
                // Only kind 2 keypads get keys, numbered 20 to 23.
                for (int k = 0; k < 4 && tipo == 2; ++k)
                    tables["keypads_keys"].push_back({{"id", ++keyId},
                                                      {"keypad_id", keypad},
                                                      {"key", 20 + k},
                                                      {"tipo", 1},
                                                      {"funcao", 1}});
                // Only kind 12 keypads get user codes, two each.
                for (int p = 1; p <= 2 && tipo == 12; ++p)
                    tables["iat_senhas"].push_back({{"id", ++passwordId},
                                                    {"dispositivos_id", keypad},
                                                    {"cena_id", 1},
                                                    {"tamanho", 6},
                                                    {"senha", "123456"},
                                                    {"usuario", "User"},
                                                    {"ordem", p}});
            }
        }
        for (int s = 0; s < scenesPerCentral; ++s) {
            const int scene = ++sceneId;
            // Odd scenes, the second and fourth of each central, are scheduled at 07:30 with week
            // value 62; the others carry 254 in every schedule field.
            const bool schedule = s % 2 == 1;
            tables["cenas"].push_back({{"id", scene},
                                       {"user_central_local_id", c},
                                       {"user_id", 1},
                                       {"icones_id", 19},
                                       {"nome", "Scene " + std::to_string(scene)},
                                       {"descricao", "Scene"},
                                       {"key", s + 1},
                                       {"agendamento", schedule ? 1 : 0},
                                       {"minuto", schedule ? 30 : 254},
                                       {"hora", schedule ? 7 : 254},
                                       {"semana", schedule ? 62 : 254},
                                       {"dia", 254},
                                       {"mes", 254}});
            // Steps use loads firstLoad+1 to firstLoad+6: loads 2 to 7 on central 1, 42 to 47 on
            // central 2.
            for (int st = 1; st <= stepsPerScene; ++st)
                tables["cenas_cargas_blocos"].push_back({{"id", ++stepId},
                                                         {"cenas_id", scene},
                                                         {"cargas_id", firstLoad + st},
                                                         {"blocos_id", 1},
                                                         {"valor", 100},
                                                         {"ordem", st},
                                                         {"ucl_id", c}});
        }
        // The IR blaster row takes address 2, the same address as the central's first device.
        tables["iavs"].push_back({{"id", c},
                                  {"user_central_local_id", c},
                                  {"mac", builtInIrBlasterAddress},
                                  {"modelo", 4},
                                  {"nome", "IR Blaster"}});
        // Channel ids run over the account, so central 2's remote controls are 4 to 6.
        for (int ch = 0; ch < irChannelsPerCentral; ++ch) {
            const int channel = ++channelId;
            tables["iavs_canais"].push_back({{"id", channel},
                                             {"iav_id", c},
                                             {"icones_id", 9},
                                             {"nome", "Remote " + std::to_string(channel)},
                                             {"quantidade", irCodesPerChannel}});
            // Code keys run 1 to 10 within each remote control, with the code ids counted over the
            // account.
            for (int k = 1; k <= irCodesPerChannel; ++k)
                tables["iavs_irs"].push_back({{"id", ++codeId},
                                              {"iavs_canais_id", channel},
                                              {"icones_id", 27},
                                              {"nome", "Key " + std::to_string(k)},
                                              {"codigo", code},
                                              {"key", k}});
        }
    }
    // Wraps the tables under "tables", the same shape the demo seed is read from.
    return json{{"tables", tables}};
}

} // namespace large_account
