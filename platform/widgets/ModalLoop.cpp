/*
 * Runs the shared MessageLoop modally and maps its result to End.
 */
#include "platform/widgets/ModalLoop.h"

#include "platform/core/MessageLoop.h"

ModalLoop::End ModalLoop::Run(const std::function<bool()>& done) {
    return MessageLoop::Instance().RunModal(done) ? End::Done : End::Quit;
}
