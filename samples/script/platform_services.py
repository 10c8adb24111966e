# The platform services: the maker's platform channel (the social module, over the platform SDK
# "TmPluvexZpay") and the live-streaming application's mini application (the verivi module, over
# the IPC library in the folder "verivi_bin" beside the program). Where their libraries are
# missing, the channel logs so, the mini application stays silent, and the game goes on.
import game3d

channel = None


def on_init(code):
    print 'sample: channel initialised %d' % code


def on_login(code):
    print 'sample: login %d' % code


def on_order(order_id, status, text):
    print 'sample: order %s %d %s' % (order_id, status, text)


def start():
    global channel
    game3d.load_plugin('social.dll')
    import social
    channel = social.get_channel()
    channel.init_sdk_callback = on_init
    channel.login_callback = on_login
    channel.order_callback = on_order
    channel.initialize('zubo-sample')
    print 'sample: channel %r' % channel.name
    channel.login()
    channel.order_product('sample_gem', 'sample-order-1')

    game3d.load_plugin('verivi.dll')
    import verivi
    verivi.start()
    # The mini application answers once it runs; without it there is nothing to control.
    message = verivi.get_message()
    if message:
        verivi.control('{"cmd":"hello"}', 0)
        print 'sample: verivi message %s' % verivi.get_message()
