# brand pictures come here
