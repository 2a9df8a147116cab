// A small X session manager for the end-to-end tests: it speaks XSMP through libSM, as a
// desktop's session manager does, to the clients that connect to it, and does what the commands
// on its standard input say, one a line:
//   save-yourself SHUTDOWN STYLE   asks every client to save its data ("global" save): SHUTDOWN
//                                  is 1 when the session is to end, 0 for a checkpoint; STYLE,
//                                  none, errors or any, is the interaction the client may have
//   die                            tells every client that the session ends
// It reports on its standard output, one line each, as they happen:
//   SESSION_MANAGER=...            first: where clients find it (set the variable to this)
//   registered                     a client has registered and finished its first, local save
//   interact-request normal|error  a client asks to interact; the manager lets it at once
//   interact-done cancel|continue  a client has done interacting, and wants the end cancelled or
//   not shutdown-cancelled             the manager has told the clients that the session goes on
//   save-yourself-done success|failure
//   closed                         a client has closed its connection
// Only clients on this machine may connect. It ends at the end of its input.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Client {
    SmsConn sms = nullptr;
    IceConn ice = nullptr;
    bool initialSave = false;  // the local save every new client gets right after registering
};

std::vector<Client> clients;
bool shutdownAsked = false;

void report(const std::string& line) {
    std::cout << line << std::endl;
}

Client* clientOf(SmsConn sms) {
    for (Client& client : clients) {
        if (client.sms == sms) {
            return &client;
        }
    }
    return nullptr;
}

Bool localHostOnly(char* hostName) {
    return hostName != nullptr &&
           (std::strncmp(hostName, "local/", 6) == 0 || std::strncmp(hostName, "unix/", 5) == 0);
}

Status registerClient(SmsConn sms, SmPointer, char* previousId) {
    std::free(previousId);
    char* id = SmsGenerateClientID(sms);
    if (id == nullptr) {
        return 0;
    }
    SmsRegisterClientReply(sms, id);
    std::free(id);
    if (Client* client = clientOf(sms)) {
        client->initialSave = true;
    }
    SmsSaveYourself(sms, SmSaveLocal, False, SmInteractStyleNone, False);
    return 1;
}

void interactRequest(SmsConn sms, SmPointer, int dialogType) {
    report(dialogType == SmDialogError ? "interact-request error" : "interact-request normal");
    SmsInteract(sms);
}

void interactDone(SmsConn, SmPointer, Bool cancelShutdown) {
    report(cancelShutdown ? "interact-done cancel" : "interact-done continue");
    if (cancelShutdown && shutdownAsked) {
        shutdownAsked = false;
        for (const Client& client : clients) {
            if (client.sms != nullptr) {
                SmsShutdownCancelled(client.sms);
            }
        }
        report("shutdown-cancelled");
    }
}

void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void saveYourselfPhase2Request(SmsConn sms, SmPointer) {
    SmsSaveYourselfPhase2(sms);
}

void saveYourselfDone(SmsConn sms, SmPointer, Bool success) {
    Client* client = clientOf(sms);
    if (client != nullptr && client->initialSave) {
        client->initialSave = false;
        report("registered");
        return;
    }
    report(success ? "save-yourself-done success" : "save-yourself-done failure");
}

void forget(IceConn ice) {
    for (auto it = clients.begin(); it != clients.end(); ++it) {
        if (it->ice == ice) {
            if (it->sms != nullptr) {
                SmsCleanUp(it->sms);
            }
            clients.erase(it);
            break;
        }
    }
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
}

void closeConnection(SmsConn sms, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    report("closed");
    if (Client* client = clientOf(sms)) {
        forget(client->ice);
    }
}

void setProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i) {
        SmFreeProperty(properties[i]);
    }
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i) {
        std::free(names[i]);
    }
    std::free(names);
}

void getProperties(SmsConn sms, SmPointer) {
    SmsReturnProperties(sms, 0, nullptr);
}

Status newClient(SmsConn sms, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
    std::memset(callbacks, 0, sizeof(*callbacks));
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    const IceConn ice = SmsGetIceConnection(sms);
    for (Client& client : clients) {
        if (client.ice == ice) {
            client.sms = sms;
        }
    }
    return 1;
}

int interactStyle(const std::string& name) {
    if (name == "any") {
        return SmInteractStyleAny;
    }
    if (name == "errors") {
        return SmInteractStyleErrors;
    }
    return SmInteractStyleNone;
}

void runCommand(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "save-yourself") {
        int shutdown = 0;
        std::string style;
        words >> shutdown >> style;
        shutdownAsked = shutdown != 0;
        for (const Client& client : clients) {
            if (client.sms != nullptr) {
                SmsSaveYourself(client.sms, SmSaveGlobal, shutdown != 0, interactStyle(style),
                                False);
            }
        }
    } else if (command == "die") {
        for (const Client& client : clients) {
            if (client.sms != nullptr) {
                SmsDie(client.sms);
            }
        }
    } else if (!command.empty()) {
        std::cerr << "unknown command: " << line << std::endl;
    }
}

// Local transports only, so that the address names no network port.
std::string localAddresses(int count, IceListenObj* listeners, std::vector<IceListenObj>& local) {
    std::string addresses;
    for (int i = 0; i < count; ++i) {
        char* address = IceGetListenConnectionString(listeners[i]);
        if (localHostOnly(address)) {
            local.push_back(listeners[i]);
            if (!addresses.empty()) {
                addresses += ',';
            }
            addresses += address;
        }
        std::free(address);
    }
    return addresses;
}

void accept(IceListenObj listener) {
    IceAcceptStatus status;
    IceConn ice = IceAcceptConnection(listener, &status);
    if (ice != nullptr && status == IceAcceptSuccess) {
        clients.push_back(Client{nullptr, ice});
    }
}

void process(IceConn ice) {
    const IceProcessMessagesStatus status = IceProcessMessages(ice, nullptr, nullptr);
    if (status != IceProcessMessagesSuccess || IceConnectionStatus(ice) == IceConnectRejected) {
        for (const Client& client : clients) {
            if (client.ice == ice) {
                forget(ice);
                break;
            }
        }
    }
}

}  // namespace

// A client that goes away without closing is forgotten when its messages are next processed.
void ignoreIoError(IceConn) {}

int main() {
    IceSetIOErrorHandler(ignoreIoError);
    char error[256] = "";
    if (!SmsInitialize("tarvik-tests", "1.0", newClient, nullptr, localHostOnly, sizeof(error),
                       error)) {
        std::cerr << "cannot start XSMP: " << error << std::endl;
        return 1;
    }
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof(error), error)) {
        std::cerr << "cannot listen: " << error << std::endl;
        return 1;
    }
    std::vector<IceListenObj> local;
    const std::string addresses = localAddresses(count, listeners, local);
    for (IceListenObj listener : local) {
        IceSetHostBasedAuthProc(listener, localHostOnly);
    }
    report("SESSION_MANAGER=" + addresses);

    std::string input;
    for (;;) {
        std::vector<pollfd> watched{{STDIN_FILENO, POLLIN, 0}};
        for (IceListenObj listener : local) {
            watched.push_back({IceGetListenConnectionNumber(listener), POLLIN, 0});
        }
        const std::vector<Client> current = clients;
        for (const Client& client : current) {
            watched.push_back({IceConnectionNumber(client.ice), POLLIN, 0});
        }
        if (poll(watched.data(), watched.size(), -1) < 0) {
            continue;
        }
        if (watched[0].revents != 0) {
            char buffer[256];
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof(buffer));
            if (got <= 0) {
                break;
            }
            input.append(buffer, static_cast<std::size_t>(got));
            for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
                runCommand(input.substr(0, end));
                input.erase(0, end + 1);
            }
        }
        for (std::size_t i = 0; i < local.size(); ++i) {
            if (watched[1 + i].revents != 0) {
                accept(local[i]);
            }
        }
        for (std::size_t i = 0; i < current.size(); ++i) {
            if (watched[1 + local.size() + i].revents != 0) {
                process(current[i].ice);
            }
        }
    }
    IceFreeListenObjs(count, listeners);
    return 0;
}
