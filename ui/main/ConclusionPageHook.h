#pragma once

class ConfigurationSendPage;
class TMainEstrutura;

// Makes the conclusion page's "ENVIAR CONFIGURAÇÕES" run the send workflow for the
// account database the window shows.
void connectConclusionPage(TMainEstrutura &window, ConfigurationSendPage &page);
