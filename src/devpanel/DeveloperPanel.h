#pragma once

#include <QWidget>

namespace vorn {

class CommandsSection;
class DeviceSection;
class LogSection;
class NetworkSection;
class NowSection;
class PlayerModel;
class ReportsSection;
class SendSection;
class ServerSection;

// The panel beside the screen, through which the developer drives the emulated device: one
// section each for the device, its reports, the server, the network, what the deck says now,
// the received commands, sending actions as the screen, and the log. Every control reads and
// writes the model directly; the panel keeps only the texts being typed, which start afresh each
// time the window makes the panel again.
class DeveloperPanel : public QWidget
{
    Q_OBJECT

public:
    explicit DeveloperPanel(PlayerModel &model, QWidget *parent = nullptr);

    DeviceSection *device() const { return m_device; }
    ReportsSection *reports() const { return m_reports; }
    ServerSection *server() const { return m_server; }
    NetworkSection *network() const { return m_network; }
    NowSection *now() const { return m_now; }
    CommandsSection *commands() const { return m_commands; }
    SendSection *send() const { return m_send; }
    LogSection *log() const { return m_log; }

private:
    static void alignLabels(QWidget *body);

    DeviceSection *m_device;
    ReportsSection *m_reports;
    ServerSection *m_server;
    NetworkSection *m_network;
    NowSection *m_now;
    CommandsSection *m_commands;
    SendSection *m_send;
    LogSection *m_log;
};

} // namespace vorn
