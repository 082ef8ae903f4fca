/*
 * Sends MIDI messages to ports of the ALSA sequencer, either at once or at a set time. The
 * provider opens a short-lived client to list ports; to open one it makes a source port, connects
 * it to the target, starts a queue and hands all of it to a CAlsaSeqOut. That object turns message
 * bytes into sequencer events and lets the queue's clock deliver those that lie ahead. One lock
 * covers sending, reset and closing, and a null seq_ marks the closed state.
 */
#include <alsa/asoundlib.h>

// The library's event-setting macros mix signed flag masks into unsigned fields.
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wconversion"

#include <mutex>

#include "AlsaBackends.h"

namespace tonkura {
namespace {

struct SeqPort {
    int client = 0;
    int port = 0;
    std::string name;
};

// Walks the clients and then the ports of each; a query continues after the number stored in its
// info record, so -1 starts from the beginning.
std::vector<SeqPort> ListPorts(snd_seq_t* seq) {
    std::vector<SeqPort> ports;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    const int self = snd_seq_client_id(seq);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        // The system client's ports carry timing and announcements, and this program's own client
        // is no target.
        if (id == SND_SEQ_CLIENT_SYSTEM || id == self) continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
            // Both bits are needed: a port must accept writes and also allow others to subscribe
            // to it.
            if ((snd_seq_port_info_get_capability(port) & wanted) != wanted) continue;
            ports.push_back({id, snd_seq_port_info_get_port(port),
                             std::to_string(id) + ":" + std::to_string(snd_seq_port_info_get_port(port)) + " " +
                                 snd_seq_port_info_get_name(port)});
        }
    }
    return ports;
}

snd_seq_t* OpenSequencer() {
    QuietAlsa();
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) return nullptr;
    snd_seq_set_client_name(seq, "Tonkura");
    return seq;
}

class CAlsaSeqOut final : public IMidiOut {
public:
    CAlsaSeqOut(snd_seq_t* seq, int port, int queue, std::string name)
        : seq_(seq), port_(port), queue_(queue), name_(std::move(name)), start_(MidiTime::clock::now()) {}
    ~CAlsaSeqOut() override { Close(); }

    [[nodiscard]] bool IsOpen() const override { return seq_ != nullptr; }

    bool SendShort(std::span<const uint8_t> bytes, MidiTime when) override {
        if (bytes.empty()) return false;
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        const auto channel = static_cast<unsigned char>(bytes[0] & 0x0F);
        // Missing data bytes count as 0, so a shortened message is still sent.
        const uint8_t data1 = bytes.size() > 1 ? bytes[1] : 0;
        const uint8_t data2 = bytes.size() > 2 ? bytes[2] : 0;
        switch (bytes[0] & 0xF0) {
            case 0x80: snd_seq_ev_set_noteoff(&event, channel, data1, data2); break;
            case 0x90: snd_seq_ev_set_noteon(&event, channel, data1, data2); break;
            case 0xA0: snd_seq_ev_set_keypress(&event, channel, data1, data2); break;
            case 0xB0: snd_seq_ev_set_controller(&event, channel, data1, data2); break;
            case 0xC0: snd_seq_ev_set_pgmchange(&event, channel, data1); break;
            case 0xD0: snd_seq_ev_set_chanpress(&event, channel, data1); break;
            // Two 7-bit halves, low one first, centred on 0: bytes 0 and 64 give 8192 - 8192 = 0,
            // and 127 and 127 give 8191.
            case 0xE0: snd_seq_ev_set_pitchbend(&event, channel, (data2 << 7 | data1) - 8192); break;
            // System messages, 0xF0 and up, have no channel and are refused, as is a first byte
            // without the status bit.
            default: return false;
        }
        return Output(event, when);
    }

    bool SendLong(std::span<const uint8_t> bytes, MidiTime when) override {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        // The event points at the caller's bytes without copying them; they are handed over before
        // Output returns, so they need to live no longer than the call.
        snd_seq_ev_set_sysex(&event, static_cast<unsigned>(bytes.size()), const_cast<uint8_t*>(bytes.data()));
        return Output(event, when);
    }

    bool Reset() override {
        std::lock_guard lock(mutex_);
        if (seq_ == nullptr) return true;
        // First the events still in the library's buffer go, then those already scheduled in the
        // kernel; otherwise notes could sound after the reset.
        snd_seq_drop_output(seq_);
        snd_seq_remove_events_t* remove = nullptr;
        snd_seq_remove_events_alloca(&remove);
        snd_seq_remove_events_set_condition(remove, SND_SEQ_REMOVE_OUTPUT);
        snd_seq_remove_events(seq_, remove);
        for (unsigned char channel = 0; channel < 16; ++channel) {
            snd_seq_event_t event;
            snd_seq_ev_clear(&event);
            // Controller 123 ends the sounding notes and 121 puts the controllers back to their
            // defaults, on all 16 channels.
            snd_seq_ev_set_controller(&event, channel, 123, 0);
            Direct(event);
            snd_seq_ev_set_controller(&event, channel, 121, 0);
            Direct(event);
        }
        return true;
    }

    bool Close() override {
        std::lock_guard lock(mutex_);
        // A second call, such as the destructor's after an explicit Close, finds null and does
        // nothing.
        if (seq_ == nullptr) return true;
        snd_seq_free_queue(seq_, queue_);
        const bool closed = snd_seq_close(seq_) >= 0;
        seq_ = nullptr;
        return closed;
    }

    [[nodiscard]] std::string Name() const override { return name_; }

private:
    // The caller holds mutex_ and has checked seq_.
    void Direct(snd_seq_event_t& event) {
        snd_seq_ev_set_source(&event, port_);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        snd_seq_event_output_direct(seq_, &event);
    }

    bool Output(snd_seq_event_t& event, MidiTime when) {
        std::lock_guard lock(mutex_);
        if (seq_ == nullptr) return false;
        snd_seq_ev_set_source(&event, port_);
        snd_seq_ev_set_subs(&event);
        // A time at or before start_ has no place on the queue, so such an event goes out at once.
        if (when > start_) {
            // The queue started with this object: its real time is the time since start_.
            const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(when - start_).count();
            // Whole seconds and the remaining nanoseconds: 1500000000 ns becomes 1 s and 500000000
            // ns.
            snd_seq_real_time_t at{static_cast<unsigned>(since / 1000000000), static_cast<unsigned>(since % 1000000000)};
            snd_seq_ev_schedule_real(&event, queue_, 0, &at);
        } else {
            snd_seq_ev_set_direct(&event);
        }
        return snd_seq_event_output_direct(seq_, &event) >= 0;
    }

    std::mutex mutex_;
    snd_seq_t* seq_;
    int port_;
    int queue_;
    std::string name_;
    MidiTime start_;
};

}  // namespace

std::vector<std::string> CAlsaSeqProvider::OutputNames() {
    snd_seq_t* seq = OpenSequencer();
    if (seq == nullptr) return {};
    std::vector<std::string> names;
    for (const SeqPort& port : ListPorts(seq)) names.push_back(port.name);
    snd_seq_close(seq);
    return names;
}

std::unique_ptr<IMidiOut> CAlsaSeqProvider::Open(const std::string& name) {
    snd_seq_t* seq = OpenSequencer();
    if (seq == nullptr) return nullptr;
    for (const SeqPort& port : ListPorts(seq)) {
        // An empty name takes the first port; otherwise the first that equals or contains it is
        // taken, as "Synth" is found in "128:0 Synth".
        if (!name.empty() && port.name != name && port.name.find(name) == std::string::npos) continue;
        const int source = snd_seq_create_simple_port(seq, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        const int queue = snd_seq_alloc_queue(seq);
        // Closing the client below also releases the port and queue made so far.
        if (source < 0 || queue < 0 || snd_seq_connect_to(seq, source, port.client, port.port) < 0) break;
        snd_seq_start_queue(seq, queue, nullptr);
        // Starting the queue just places an event in the output buffer; without this drain the
        // clock would not run and scheduled events would wait.
        snd_seq_drain_output(seq);
        return std::make_unique<CAlsaSeqOut>(seq, source, queue, port.name);
    }
    snd_seq_close(seq);
    return nullptr;
}

}  // namespace tonkura
