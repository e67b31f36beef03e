// The end of an entry's data transfer: the outcome recorded in list, queue file and log.
#pragma once

#include <string>

#include "entry/step_result.h"
#include "entry/transfer.h"
#include "net/data_pumps.h"
#include "platform/types.h"
#include "resources/ids.h"

enum class TransferEnd { complete, failed };

// A download of known size that ended short fails whatever `end` says.
// `cause` is what a step found first: it names a failure and its reason comes first.
void CompleteTransfer(Transfer& transfer, TransferEnd end, std::string reason = "",
                      const StepResult& cause = StepResult::goOn());
// The one reading of a pump's result: Pump::done completes, Pump::wait goes on, Pump::cut completes a
// download whose announced length has all arrived, anything else fails.
void AfterPumpTurn(Transfer& transfer, const PumpResult& result,
                   const StepResult& cause = StepResult::goOn());
// UM_DATA_RECV and UM_DATA_SEND, for the transfer whose data socket `socket` is.
void OnDataReceive(WPARAM socket, LPARAM event);
void OnDataSend(WPARAM socket, LPARAM event);
