#pragma once

#include "pages/PageServices.h"

#include <QList>
#include <QString>

#include <optional>

class RadioMotorsView;
class TCargas;
class TDispositivos;

// What the radio motors page does with the channels of the opened radio transmitter (the
// session's current device), without widgets: the free channel, the pairing, test and
// unpairing commands, the channel records they make or remove, and the bulk addition.
// Commands go straight to the central's IP and are never acknowledged: the user's eyes
// on the equipment are the only confirmation. Before a pairing the central is asked for
// its transmitter ("REGISTER MVX"), whose answer shows that it is there to send the
// pairing at all. Main thread.
class RadioMotorsWorkflow
{
public:
    // Equipment types of a channel.
    static constexpr int Curtain = 1;
    static constexpr int Plug = 32;
    static constexpr int Lamp = 33;
    static constexpr int Controller = 34;
    static constexpr int Dimmer = 64;
    // Test commands.
    static constexpr int Up = 250;
    static constexpr int Down = 251;
    static constexpr int Stop = 252;
    // The pause after each step of the movement test, and the delays of the page.
    static constexpr int MovementPauseMs = 1500;
    static constexpr int RebuildAfterDeleteMs = 300;
    static constexpr int NextDialogMs = 100;
    // How long a pairing waits for the central's answer to "REGISTER MVX", in steps.
    static constexpr int TransmitterAnswerMs = 2000;
    static constexpr int TransmitterAnswerStepMs = 100;

    RadioMotorsWorkflow(PageServices services, RadioMotorsView &view);

    TDispositivos *transmitter() const;
    int limit() const;
    bool centralActive() const;
    // Under software type "0", or without the pre-wizard, a pairing skips the chooser.
    bool usesChooser() const;
    bool canAdd() const;
    bool canAddMany() const;

    // The lowest channel number not used by a live channel (numbers above the limit are
    // ignored); 0 when every channel is taken.
    int GetCortinaMACID() const;
    void OrvinCortinaSave(int mac);
    void OrvinCortinaTest(int mac, int comando);

    // The wizard's state: the type of the next pairing, the channel paired again or
    // unpaired (none when pairing a new one), and the channel the test buttons drive.
    int TipoEquipamentoMVX = Curtain;
    TCargas *pCargaTransfer = nullptr;
    int mac_cortina = 0;
    int current_cortina_mac = 0;

    // The equipment type the wizard's texts and pictures follow.
    int wizardType() const;
    // "OK" of the pair page: sends the pairing on the reused or first free channel. False,
    // with a message and nothing sent, when the transmitter has no free channel, or when
    // the central did not answer "REGISTER MVX" or refused it.
    bool pairOk();
    // "OK" of the test page: a new channel gets its record, once its pairing went out.
    void testOk();
    // Pairing one more remote on a tile's channel, and unpairing a tile's channel.
    void prepareAddOther(TCargas *channel);
    void prepareUnpair(TCargas *channel);
    // "OK" of the unpair page: sends the unpairing on the channel.
    void unpairOk();
    // The confirmation page: moves the equipment up, stop, down, up, stop with a pause
    // after each, then down.
    void runMovementTest();
    // "NÃO" of the confirmation page: the channel goes.
    void executeApagarCortina();
    // Closing the wizard forgets the channel it worked on.
    void wizardClosed();

    // A new channel record of the given type on the first free channel; rebuilds. None
    // when every channel is taken.
    TCargas *addNewCortina();
    TCargas *createChannel(int tipo);

    struct BulkRequest
    {
        bool curtain = false;
        bool controller = false;
        bool lamp = false;
        bool plug = false;
        int quantity = 0;
    };
    // "IMPORTAR" of the bulk dialog. False when the dialog stays open: the transmitter was
    // already full, or the request did not fit and the full message was shown.
    bool addMany(const BulkRequest &request);

    // The channels that get a tile: all but pending deletions, filtered by name.
    QList<TCargas *> channelsForTiles(const QString &search = {}) const;
    int liveChannelCount() const;

private:
    QString centralIp() const;
    QString centralName() const;
    // Asks the central for its transmitter and waits for the answer: none when it did not
    // answer in time.
    std::optional<bool> askTransmitter();
    int iconFor(int tipo) const;

    PageServices m_services;
    RadioMotorsView &m_view;
    // The last "OK" of the pair page sent its pairing (until the wizard closes).
    bool m_pairingSent = false;
};
